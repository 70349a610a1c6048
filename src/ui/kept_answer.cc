/*
 * Reads answers that must survive storage in the console's code page. promptKeptText loops until
 * readAnswer reports nothing lacking; until then it passes the lacking characters to the warning
 * and asks the same question again.
 */
#include "ui/kept_answer.h"

#include "core/text.h"

namespace vorkal {

void ShowLackingCharacters(Console& console, std::string_view subject, int codePage,
                           const std::vector<std::string>& lacking) {
  std::string characters;
  // The blank goes before each character but the first, so two of them read "x y".
  for (const auto& character : lacking) characters += (characters.empty() ? "" : " ") + character;
  console.printLine(std::string(subject) + " holds characters that code page " +
                    std::to_string(codePage) + " does not have:");
  // The characters are the user's own, typed on the terminal: they are shown in UTF-8.
  console.printUtf8Line(shownText(characters));
  console.printLine("They would be stored as \"?\".");
}

std::string promptKeptText(Console& console, const std::string& prompt, int codePage) {
  for (;;) {
    console.print(prompt + "? ");
    TypedText answer = console.readAnswer();
    if (answer.lacking.empty()) return typedText(answer.text);
    ShowLackingCharacters(console, "The answer", codePage, answer.lacking);
  }
}

}  // namespace vorkal
