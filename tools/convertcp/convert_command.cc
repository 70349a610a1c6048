#include "convert_command.h"

#include <charconv>
#include <cstdio>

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

namespace {

constexpr std::size_t kPiece = 1 << 20;

// Converts the open file `in` into `out` a piece at a time. False when `in` cannot be read.
bool convertStream(std::FILE* in, CodePageConverter& converter, bool skipByteOrderMark,
                   AtomicFileWriter& out) {
  std::string piece;
  std::string converted;
  std::size_t carried = 0;  // bytes of a cut character, at the front of `piece`
  bool first = true;
  for (;;) {
    piece.resize(carried + kPiece);
    const std::size_t got = std::fread(piece.data() + carried, 1, kPiece, in);
    if (std::ferror(in)) return false;
    piece.resize(carried + got);
    const bool last = got == 0 || std::feof(in);
    std::string_view text = piece;
    // A byte-order mark that an editor put before UTF-8 text is no part of the text.
    if (first && skipByteOrderMark && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      text.remove_prefix(kByteOrderMark.size());
    }
    first = false;
    converted.clear();
    const std::size_t used = converter.convert(text, last, converted);
    out.write(converted);
    if (last) return true;
    const std::size_t left = text.size() - used;
    piece.erase(0, piece.size() - left);
    carried = left;
  }
}

}  // namespace

int runConversion(const ConvertCommand& command, std::string& errors) {
  auto converter = CodePageConverter::open(command.from, command.to);
  if (!converter) {
    errors += "convertcp: cannot convert from " + std::to_string(command.from) + " to " +
              std::to_string(command.to) + "\n";
    return 1;
  }
  std::FILE* in = openFile(command.input, "rb");
  if (!in) {
    errors += "convertcp: cannot read " + command.input + "\n";
    return 1;
  }
  // The file is converted in pieces: memory stays small whatever the size of the table.
  // The output is a work file the caller can always make again from the input, so it is
  // put in place whole but not waited for on the disk (a converted table would cost a
  // second flush as long as the table's own).
  AtomicFileWriter out(command.output, Durability::noFlush);
  const bool read = convertStream(in, *converter, command.from == 65001, out);
  std::fclose(in);
  if (!read) {
    // A directory opens like a file and then fails to read.
    errors += "convertcp: cannot read " + command.input + "\n";
    return 1;
  }
  if (converter->unmappable() > 0) {
    errors += "convertcp: warning: " + std::to_string(converter->unmappable()) +
              " character(s) could not be converted and became '?'\n";
  }
  if (!out.commit()) {
    errors += "convertcp: " + out.failure()->detail + "\n";
    return 1;
  }
  return 0;
}

}  // namespace vorkal::convertcp
