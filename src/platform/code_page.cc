#include "platform/code_page.h"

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

}  // namespace vorkal
