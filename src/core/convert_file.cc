#include "core/convert_file.h"

#include <cstdint>

#include "platform/file_disposal.h"
#include "platform/files.h"

namespace vorkal {

namespace {
// Below this, removing the old output costs less than starting a thread for it.
constexpr std::uint64_t kRemovedAside = std::uint64_t{16} << 20;
}  // namespace

bool ConvertFile(Processes& processes, const std::string& fromCodePage,
                 const std::string& toCodePage, const std::string& input,
                 const std::string& output) {
  // The old output goes first. Freeing a large one (a work table in UTF-8 may take a
  // gigabyte) runs on a thread of its own while the new one is made, and is waited for at
  // the end.
  FileDisposal oldOutput;
  if (fileSize(output).value_or(0) >= kRemovedAside) {
    oldOutput.moveAside(output);
    oldOutput.removeAside();
  } else {
    removeFile(output);
  }
  // A table in UTF-8 goes to the editor and the pages as it is: a copy cannot change a byte.
  if (fromCodePage == toCodePage) return !copyFile(input, output, Durability::noFlush);
  const int status =
      processes.run({"convertcp", fromCodePage, toCodePage, "/i", input, "/o", output});
  return status == 0 && fileExists(output);
}

}  // namespace vorkal
