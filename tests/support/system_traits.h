#pragma once

#include <filesystem>

#include "platform/code_page.h"
#include "support/temp_dir.h"

namespace vorkal::testing {

/// True when the working directory tells file names apart by case alone (Windows does not).
inline bool fileNamesAreCaseSensitive() {
  writeFile("case_probe.tmp", "");
  const bool sensitive = !std::filesystem::exists("CASE_PROBE.TMP");
  std::filesystem::remove("case_probe.tmp");
  return sensitive;
}

/// True when the system can convert text to and from `codePage` (wine 8 has no GB18030).
inline bool systemConverts(int codePage) {
  const auto converted = convertText("\xE6\xB1\x89", 65001, codePage);
  return converted && converted->unmappable == 0;
}

}  // namespace vorkal::testing
