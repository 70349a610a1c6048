#include "wordmill/unicode_text.h"

#include <utf8proc.h>

#include <cstdlib>

namespace vorkal::wordmill {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

const utf8proc_uint8_t* bytesOf(std::string_view text) {
  return reinterpret_cast<const utf8proc_uint8_t*>(text.data());
}

}  // namespace

ValidText toValidUtf8(std::string_view bytes) {
  ValidText result;
  result.text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) {
      result.text.push_back(static_cast<char>(byte));
      ++at;
      continue;
    }
    utf8proc_int32_t codePoint = 0;
    const auto length = utf8proc_iterate(
        bytesOf(bytes.substr(at)), static_cast<utf8proc_ssize_t>(bytes.size() - at), &codePoint);
    if (length <= 0) {
      result.text += kReplacement;
      result.replaced = true;
      ++at;
    } else {
      result.text.append(bytes.substr(at, static_cast<std::size_t>(length)));
      at += static_cast<std::size_t>(length);
    }
  }
  return result;
}

void appendCodePoint(std::string& out, char32_t codePoint) {
  utf8proc_uint8_t buffer[4];
  const auto cp = static_cast<utf8proc_int32_t>(codePoint);
  if (!utf8proc_codepoint_valid(cp)) {
    out += kReplacement;
    return;
  }
  const auto length = utf8proc_encode_char(cp, buffer);
  out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

DecodedCharacter decodeAt(std::string_view validText, std::size_t at) {
  const auto byte = static_cast<unsigned char>(validText[at]);
  if (byte < 0x80) return {byte, 1};
  utf8proc_int32_t codePoint = 0;
  const auto length =
      utf8proc_iterate(bytesOf(validText.substr(at)),
                       static_cast<utf8proc_ssize_t>(validText.size() - at), &codePoint);
  if (length <= 0) return {0xFFFD, 1};
  return {static_cast<char32_t>(codePoint), static_cast<std::size_t>(length)};
}

std::string foldWord(std::string_view word) {
  bool ascii = true;
  for (const char c : word) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    std::string folded(word);
    for (char& c : folded) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
  }
  utf8proc_uint8_t* mapped = nullptr;
  const auto length = utf8proc_map(
      bytesOf(word), static_cast<utf8proc_ssize_t>(word.size()), &mapped,
      static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
  // Words come from valid text, so mapping cannot fail; keep the word as it is if it does.
  std::string folded = length < 0 ? std::string(word)
                                  : std::string(reinterpret_cast<const char*>(mapped),
                                                static_cast<std::size_t>(length));
  std::free(mapped);
  return folded;
}

}  // namespace vorkal::wordmill
