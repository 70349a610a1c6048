#include "core/convert_file.h"

#include "platform/files.h"

namespace vorkal {

bool ConvertFile(Session& s, const std::string& fromCodePage, const std::string& toCodePage,
                 const std::string& input, const std::string& output) {
  removeFile(output);
  // A table in UTF-8 goes to the editor and the pages as it is: a copy cannot change a byte.
  if (fromCodePage == toCodePage) return !copyFile(input, output, Durability::noFlush);
  const int status =
      s.processes.run({"convertcp", fromCodePage, toCodePage, "/i", input, "/o", output});
  return status == 0 && fileExists(output);
}

}  // namespace vorkal
