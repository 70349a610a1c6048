#include "core/write_failure.h"

namespace vorkal {

void ReportWriteFailure(Session& s, const std::string& reason) {
  s.console.printLine();
  s.console.printLine("---------------------------");
  s.console.printLine("The file could not be written: " + reason);
  s.console.printLine("Nothing was changed. Check the free space of the disk.");
  s.console.printLine();
  s.console.printLine("<...> any key to continue");
  s.console.readKey();
}

}  // namespace vorkal
