/*
 * Turns a failed file write into a short screen of text that stays up until a key is pressed. Both
 * public reports share one layout and differ in the sentence that tells what was done and in
 * whether they can name a file that still holds the user's text.
 */
#include "ui/write_failure.h"

#include "core/file_names.h"
#include "ui/prompts.h"

namespace vorkal {

std::string writeFailureHint(const Failure& failure) {
  switch (failure.cause) {
    case FailureCause::noSpace:
      return "Check the free space of the disk.";
    case FailureCause::noPermission:
      return "The working directory cannot be written: check its permissions.";
    // These causes get no hint, and `report` then prints the outcome sentence alone, without a
    // trailing blank.
    case FailureCause::tooLong:
    case FailureCause::exists:
    case FailureCause::linkRefused:
    case FailureCause::notFound:
    case FailureCause::other:
      break;
  }
  return {};
}

namespace {

void report(Session& s, const Failure& failure, const std::string& outcome,
            const std::string& keptIn) {
  const std::string hint = writeFailureHint(failure);
  s.console.printLine();
  s.console.printLine("---------------------------");
  s.console.printLine("The file could not be written: " +
                      shownFileName(failure.detail, s.state.codePageNumber()));
  s.console.printLine(hint.empty() ? outcome : outcome + " " + hint);
  if (!keptIn.empty()) s.console.printLine("Your text is still in \"" + keptIn + "\".");
  s.console.printLine();
  AnyKeyToContinue(s.console);
}

}  // namespace

void ReportWriteFailure(Session& s, const Failure& failure, const std::string& keptIn) {
  report(s, failure, "Nothing was changed.", keptIn);
}

void ReportPartialWriteFailure(Session& s, const Failure& failure, const std::string& outcome) {
  // The empty name leaves out the line about the user's text.
  report(s, failure, outcome, {});
}

}  // namespace vorkal
