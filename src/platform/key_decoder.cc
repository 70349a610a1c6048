#include "platform/key_decoder.h"

#include "platform/keys.h"

namespace vorkal {
namespace {

std::optional<int> scanCodeOfFinal(char final) {
  switch (final) {
    case 'A':
      return keys::kUp;
    case 'B':
      return keys::kDown;
    case 'C':
      return keys::kRight;
    case 'D':
      return keys::kLeft;
    case 'H':
      return keys::kHome;
    case 'F':
      return keys::kEnd;
    default:
      return std::nullopt;
  }
}

std::optional<int> scanCodeOfTilde(std::string_view parameters) {
  // Only the first parameter names the key; a modifier may follow after ';'.
  const auto first = parameters.substr(0, parameters.find(';'));
  if (first == "1" || first == "7") return keys::kHome;
  if (first == "2") return keys::kInsert;
  if (first == "3") return keys::kDelete;
  if (first == "4" || first == "8") return keys::kEnd;
  if (first == "5") return keys::kPageUp;
  if (first == "6") return keys::kPageDown;
  return std::nullopt;
}

std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

std::optional<DecodedKey> decodeEscape(std::string_view bytes, bool atEnd) {
  const DecodedKey loneEscape{keys::kEscape, 1};
  if (bytes.size() == 1) return atEnd ? std::optional(loneEscape) : std::nullopt;
  const char introducer = bytes[1];
  if (introducer == 'O') {  // SS3: application cursor keys
    if (bytes.size() == 2) return atEnd ? std::optional(loneEscape) : std::nullopt;
    // Only a capital letter ends such a sequence; anything else was Escape and a key.
    if (bytes[2] < 'A' || bytes[2] > 'Z') return loneEscape;
    const auto scan = scanCodeOfFinal(bytes[2]);
    return DecodedKey{scan ? keys::extended(*scan) : std::string{}, 3};
  }
  if (introducer != '[') return loneEscape;
  // CSI: parameter bytes 0x30-0x3F, intermediates 0x20-0x2F, then a final byte 0x40-0x7E.
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) {
      const auto parameters = bytes.substr(2, i - 2);
      const auto scan = c == '~' ? scanCodeOfTilde(parameters) : scanCodeOfFinal(bytes[i]);
      return DecodedKey{scan ? keys::extended(*scan) : std::string{}, i + 1};
    }
    if (c < 0x20 || c > 0x3F) return loneEscape;  // not a sequence after all
  }
  return atEnd ? std::optional(loneEscape) : std::nullopt;
}

}  // namespace

std::optional<DecodedKey> decodeKey(std::string_view bytes, bool atEnd) {
  if (bytes.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == '\r' || lead == '\n') return DecodedKey{keys::kEnter, 1};
  if (lead == 0x1B) return decodeEscape(bytes, atEnd);
  const std::size_t length = utf8Length(lead);
  const DecodedKey singleByte{std::string(bytes.substr(0, 1)), 1};
  if (length == 1) return singleByte;
  // A byte that cannot continue the character shows at once that it is no UTF-8 (a code
  // page letter typed on a terminal that is not UTF-8): no need to wait for more.
  for (std::size_t i = 1; i < length && i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if ((c & 0xC0) != 0x80) return singleByte;
  }
  if (bytes.size() < length) return atEnd ? std::optional(singleByte) : std::nullopt;
  return DecodedKey{std::string(bytes.substr(0, length)), length};
}

}  // namespace vorkal
