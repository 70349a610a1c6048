/*
 * Carries file names between the system's UTF-8 and the console's code page. A typed name whose
 * conversion gives no result is passed on as the bytes typed. A shown name has its stray bytes
 * replaced before it is converted, and its control bytes masked last, on either path.
 */
#include "core/file_names.h"

#include "core/text.h"
#include "platform/code_page.h"
#include "platform/display_text.h"

namespace vorkal {
namespace {

// `text` with every byte that begins no well-formed UTF-8 character as "?".
std::string wellFormedUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = characterLength(text.substr(at), kUtf8CodePageNumber);
    // ASCII characters have length 1 too, so the high bit is what tells a stray byte from them.
    const bool stray = length == 1 && static_cast<unsigned char>(text[at]) >= 0x80;
    if (stray) {
      out += '?';
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

}  // namespace

std::string fileNameOfTyped(std::string_view typed, int codePage) {
  if (codePage == 0 || codePage == kUtf8CodePageNumber) return std::string(typed);
  const auto name = convertText(typed, codePage, kUtf8CodePageNumber);
  return name ? name->text : std::string(typed);
}

std::string shownFileName(std::string_view name, int codePage) {
  const std::string utf8 = wellFormedUtf8(name);
  if (codePage == 0 || codePage == kUtf8CodePageNumber) return shownText(utf8);
  const auto shown = convertText(utf8, kUtf8CodePageNumber, codePage);
  return shownText(shown ? shown->text : utf8);
}

}  // namespace vorkal
