/*
 * Turns a failed write into a console message that stays until a key is pressed. Both public
 * functions end in report, which adds the hint that writeFailureHint picks from the cause of the
 * reason; they differ in who words the outcome and whether kept text is named.
 */
#include "core/write_failure.h"

#include "platform/files.h"

namespace vorkal {

std::string writeFailureHint(const std::string& reason) {
  switch (writeFailureCause(reason)) {
    case WriteFailureCause::noSpace:
      return "Check the free space of the disk.";
    case WriteFailureCause::notWritable:
      return "The working directory cannot be written: check its permissions.";
    case WriteFailureCause::other:
      break;
  }
  // Reached for the cause other: an empty hint makes report print the outcome alone.
  return {};
}

namespace {

void report(Session& s, const std::string& reason, const std::string& outcome,
            const std::string& keptIn) {
  const std::string hint = writeFailureHint(reason);
  s.console.printLine();
  s.console.printLine("---------------------------");
  s.console.printLine("The file could not be written: " + reason);
  s.console.printLine(hint.empty() ? outcome : outcome + " " + hint);
  if (!keptIn.empty()) s.console.printLine("Your text is still in \"" + keptIn + "\".");
  s.console.printLine();
  s.console.printLine("<...> any key to continue");
  s.console.readKey();
}

}  // namespace

void ReportWriteFailure(Session& s, const std::string& reason, const std::string& keptIn) {
  // The fixed wording fits only a write that left the old content in place; a caller that got part
  // of the way words its own outcome below.
  report(s, reason, "Nothing was changed.", keptIn);
}

void ReportPartialWriteFailure(Session& s, const std::string& reason, const std::string& outcome) {
  report(s, reason, outcome, {});
}

}  // namespace vorkal
