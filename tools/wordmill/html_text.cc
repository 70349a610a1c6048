/*
 * Builds HTML pages and link addresses as strings. The append functions add to the caller's
 * string, and escaped and percentEncoded wrap them for callers that want a new one. A page is
 * pageStart, the caller's content, then pageEnd, which closes the tags pageStart left open.
 */
#include "wordmill/html_text.h"

#include <array>

namespace vorkal::wordmill {

namespace {

// The bytes that stand for themselves in HTML text and attributes: all but & < > ".
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  plain.fill(true);
  for (const unsigned char c : {'&', '<', '>', '"'}) plain[c] = false;
  return plain;
}();

}  // namespace

void appendEscaped(std::string& out, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // The cast keeps UTF-8 bytes from becoming negative indexes where char is signed.
    if (kPlain[static_cast<unsigned char>(text[at])]) continue;
    std::string_view reference;
    switch (text[at]) {
      case '&':
        reference = "&amp;";
        break;
      case '<':
        reference = "&lt;";
        break;
      case '>':
        reference = "&gt;";
        break;
      case '"':
        reference = "&quot;";
        break;
      default:
        // A character marked in kPlain but missing from this switch is copied unescaped, so the
        // two must list the same ones.
        continue;
    }
    // Copies the pending plain run in one go: for "a<b" it adds "a", then the reference, and the
    // tail "b" follows after the loop.
    out.append(text.substr(from, at - from));
    out += reference;
    from = at + 1;
  }
  out.append(text.substr(from));
}

std::string escaped(std::string_view text) {
  std::string out;
  appendEscaped(out, text);
  return out;
}

std::string percentEncoded(std::string_view text) {
  std::string out;
  appendPercentEncoded(out, text);
  return out;
}

void appendPercentEncoded(std::string& out, std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kDigits[byte >> 4]);
      out.push_back(kDigits[byte & 0xF]);
    }
  }
}

// The title is escaped, but `headExtra` goes in as it stands and must already be valid markup.
std::string pageStart(std::string_view title, std::string_view headExtra) {
  std::string out = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>";
  appendEscaped(out, title);
  out += "</title>\r\n";
  out += headExtra;
  out += "</head>\r\n<body>\r\n";
  return out;
}

std::string pageEnd() {
  return "</body>\r\n</html>\r\n";
}

}  // namespace vorkal::wordmill
