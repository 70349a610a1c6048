/*
 * Asks questions on the console and waits for keys. The number and text prompts share promptLine
 * and differ only in the conversion applied to its result.
 */
#include "ui/prompts.h"

#include "core/text.h"

namespace vorkal {

std::string promptLine(Console& console, const std::string& prompt) {
  console.print(prompt + "? ");
  return console.readLine();
}

int promptNumber(Console& console, const std::string& prompt) {
  return typedNumber(promptLine(console, prompt));
}

int promptRoundedNumber(Console& console, const std::string& prompt) {
  return typedRoundedNumber(promptLine(console, prompt));
}

std::string promptText(Console& console, const std::string& prompt) {
  return typedText(promptLine(console, prompt));
}

void ContinueToEnd(Console& console) {
  console.printLine("<1> = continue and end");
  // The loop body is empty because the condition does the reading: other keys are dropped until
  // "1" comes.
  while (console.readKey() != "1") {
  }
}

std::string AnyKeyToContinue(Console& console) {
  console.printLine("<...> any key to continue");
  return console.readKey();
}

}  // namespace vorkal
