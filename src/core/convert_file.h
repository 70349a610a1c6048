#pragma once

#include <string>

#include "platform/processes.h"

namespace vorkal {

/// The code page number of UTF-8 for the converter.
inline constexpr const char* kUtf8CodePage = "65001";

/// Converts a file with the convertcp companion: `convertcp FROM TO /i "in" /o "out"`.
/// Returns false when the converter failed or left no output (an old output is removed
/// first, so it can never be taken for the new one). Between a code page and itself the file
/// is copied.
bool ConvertFile(Processes& processes, const std::string& fromCodePage,
                 const std::string& toCodePage, const std::string& input,
                 const std::string& output);

}  // namespace vorkal
