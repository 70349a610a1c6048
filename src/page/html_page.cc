#include "page/html_page.h"

#include "core/text.h"

namespace vorkal::html {

std::string escapeAngles(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string escapeText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '&':
        escaped += "&amp;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

bool isSafeLinkTarget(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || address.find_first_of("/?#") < colon) return true;
  const std::string scheme = lowerAscii(address.substr(0, colon));
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

std::string link(std::string_view target, std::string_view text) {
  std::string a = "<a href=\"";
  a.append(target);
  a += "\">";
  a.append(text);
  a += "</a>";
  return a;
}

std::string linkFirstAddress(const std::string& line, std::string_view scheme) {
  const auto start = lowerAscii(line).find(scheme);
  if (start == std::string::npos) return line;
  const auto end = line.find(' ', start);
  const std::string address = line.substr(start, end - start);
  const std::string rest = end == std::string::npos ? std::string(" ") : line.substr(end);
  return line.substr(0, start) + link(address, address) + rest;
}

}  // namespace vorkal::html
