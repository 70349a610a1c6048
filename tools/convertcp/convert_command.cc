#include "convert_command.h"

#include <charconv>

#include "platform/code_page.h"
#include "platform/files.h"

namespace vorkal::convertcp {
namespace {

std::optional<int> codePageArgument(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!isSupportedCodePage(value)) return std::nullopt;
  return value;
}

bool isFlag(const std::string& argument, char letter) {
  return argument.size() == 2 && (argument[0] == '/' || argument[0] == '-') &&
         (argument[1] == letter || argument[1] == letter - 'a' + 'A');
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::optional<ConvertCommand> parseArguments(const std::vector<std::string>& arguments,
                                             std::string& error) {
  if (arguments.size() != 6 || !isFlag(arguments[2], 'i') || !isFlag(arguments[4], 'o')) {
    error = "usage: convertcp FROM TO /i \"input\" /o \"output\"";
    return std::nullopt;
  }
  ConvertCommand command;
  for (int index : {0, 1}) {
    const auto codePage = codePageArgument(arguments[static_cast<std::size_t>(index)]);
    if (!codePage) {
      error = "unknown code page: " + arguments[static_cast<std::size_t>(index)] +
              " (known: 1250-1258, 54936, 65001)";
      return std::nullopt;
    }
    (index == 0 ? command.from : command.to) = *codePage;
  }
  command.input = arguments[3];
  command.output = arguments[5];
  return command;
}

int runConversion(const ConvertCommand& command, std::string& errors) {
  auto content = readWholeFile(command.input);
  if (!content) {
    errors += "convertcp: cannot read " + command.input + "\n";
    return 1;
  }
  // A byte-order mark that an editor put before UTF-8 text is no part of the text.
  std::string_view text = *content;
  if (command.from == 65001 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  const auto converted = convertText(text, command.from, command.to);
  if (!converted) {
    errors += "convertcp: cannot convert from " + std::to_string(command.from) + " to " +
              std::to_string(command.to) + "\n";
    return 1;
  }
  if (converted->unmappable > 0) {
    errors += "convertcp: warning: " + std::to_string(converted->unmappable) +
              " character(s) could not be converted and became '?'\n";
  }
  const std::string failure = writeFileAtomically(command.output, converted->text);
  if (!failure.empty()) {
    errors += "convertcp: " + failure + "\n";
    return 1;
  }
  return 0;
}

}  // namespace vorkal::convertcp
