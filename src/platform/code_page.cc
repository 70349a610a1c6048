#include "platform/code_page.h"

#include <algorithm>

#include "platform/byte_table_converter.h"
#include "platform/code_page_system.h"

// The whole-text conversion is one piece given to the converter.

namespace vorkal {
namespace {

// The single-byte code pages whose letters convert one byte at a time. 1255 and 1258 are
// not among them: a letter there may join the tone or vowel mark that follows it.
bool convertsByteByByte(int codePage) {
  return (codePage >= 1250 && codePage <= 1257) && codePage != 1255;
}

}  // namespace

std::unique_ptr<CodePageConverter> CodePageConverter::open(int fromCodePage, int toCodePage) {
  auto system = openSystemConverter(fromCodePage, toCodePage);
  if (system && toCodePage == 65001 && convertsByteByByte(fromCodePage)) {
    if (auto table = ByteTableConverter::from(*system)) return table;
  }
  return system;
}

std::vector<int> convertibleCodePages() {
  std::vector<int> found;
  for (const int codePage : kOfferedCodePages) {
    if (openSystemConverter(codePage, 65001) && openSystemConverter(65001, codePage)) {
      found.push_back(codePage);
    }
  }
  return found;
}

std::optional<Converted> convertText(std::string_view text, int fromCodePage, int toCodePage) {
  auto converter = CodePageConverter::open(fromCodePage, toCodePage);
  if (!converter) return std::nullopt;
  Converted result;
  result.text.reserve(text.size() * 2);
  converter->convert(text, true, result.text);
  result.unmappable = converter->unmappable();
  return result;
}

std::vector<std::string> charactersMissingFrom(std::string_view utf8Text, int codePage) {
  std::vector<std::string> missing;
  // UTF-8 has every character; bytes that are no UTF-8 (an overlong form such as C0 AF)
  // are kept as they are, not counted as characters it lacks.
  if (codePage == 65001) return missing;
  const auto whole = convertText(utf8Text, 65001, codePage);
  if (!whole || whole->unmappable == 0) return missing;
  auto converter = CodePageConverter::open(65001, codePage);
  if (!converter) return missing;
  std::string ignored;
  for (std::size_t at = 0; at < utf8Text.size();) {
    const auto lead = static_cast<unsigned char>(utf8Text[at]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (at + length > utf8Text.size()) length = 1;
    for (std::size_t next = at + 1; next < at + length; ++next) {
      if ((static_cast<unsigned char>(utf8Text[next]) & 0xC0) != 0x80) length = 1;
    }
    const std::string_view character = utf8Text.substr(at, length);
    at += length;
    if (length == 1) continue;  // ASCII is in every code page; a stray byte is no character
    const std::size_t before = converter->unmappable();
    ignored.clear();
    converter->convert(character, true, ignored);
    if (converter->unmappable() == before) continue;
    if (std::find(missing.begin(), missing.end(), character) == missing.end()) {
      missing.emplace_back(character);
    }
  }
  return missing;
}

TypedText typedInCodePage(std::string_view utf8Text, int codePage) {
  if (codePage == 0 || codePage == 65001) return {std::string(utf8Text), {}};
  auto converted = convertText(utf8Text, 65001, codePage);
  if (!converted) return {std::string(utf8Text), {}};
  TypedText typed{std::move(converted->text), {}};
  if (converted->unmappable > 0) typed.lacking = charactersMissingFrom(utf8Text, codePage);
  return typed;
}

}  // namespace vorkal
