#include "core/convert_file.h"

#include "platform/files.h"

namespace vorkal {

bool ConvertFile(Session& s, const std::string& fromCodePage, const std::string& toCodePage,
                 const std::string& input, const std::string& output) {
  removeFile(output);
  const int status =
      s.processes.run({"convertcp", fromCodePage, toCodePage, "/i", input, "/o", output});
  return status == 0 && fileExists(output);
}

}  // namespace vorkal
