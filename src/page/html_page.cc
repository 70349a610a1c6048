#include "page/html_page.h"

#include <algorithm>
#include <vector>

#include "core/text.h"

namespace vorkal::html {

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
      case '"':
        escaped += "&quot;";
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

namespace {

struct Address {
  std::size_t start = std::string_view::npos;
  std::size_t end = std::string_view::npos;  ///< npos: the address ends the line
};

// Where the address that starts at `start` of an escaped line ends: at a blank, or at the
// entity of a "<" or a '"', whichever comes first.
std::size_t addressEnd(std::string_view escaped, std::size_t start) {
  std::size_t end = escaped.find_first_of(" \t", start);
  for (const std::string_view stop : {std::string_view("&lt;"), std::string_view("&quot;")}) {
    end = std::min(end, escaped.find(stop, start));
  }
  return end;
}

// The first address that begins with `scheme` at or after `from`, or none (start npos).
Address findAddress(std::string_view escaped, const std::string& lowered, std::string_view scheme,
                    std::size_t from) {
  Address address;
  address.start = lowered.find(scheme, from);
  if (address.start != std::string::npos) address.end = addressEnd(escaped, address.start);
  return address;
}

void appendLink(std::string& out, std::string_view escaped, const Address& address) {
  const std::string_view text = escaped.substr(address.start, address.end - address.start);
  out += link(text, text);
  if (address.end == std::string_view::npos) out += ' ';
}

}  // namespace

std::string linkAddresses(std::string_view escaped) {
  const std::string lowered = lowerAscii(escaped);
  const Address web = findAddress(escaped, lowered, "http", 0);
  Address file = findAddress(escaped, lowered, "file:///", 0);
  // The web address is linked first: a file address inside it is part of that link, not a
  // link of its own, and one before it ends where it starts.
  if (web.start != std::string::npos && file.start != std::string::npos) {
    if (file.start >= web.start && file.start < web.end) {
      file = web.end == std::string::npos ? Address{}
                                          : findAddress(escaped, lowered, "file:///", web.end);
    } else if (file.start < web.start) {
      file.end = std::min(file.end, web.start);
    }
  }
  std::vector<Address> links;
  for (const Address& address : {web, file}) {
    if (address.start != std::string::npos) links.push_back(address);
  }
  std::sort(links.begin(), links.end(),
            [](const Address& a, const Address& b) { return a.start < b.start; });
  std::string out;
  out.reserve(escaped.size() + 64);
  std::size_t done = 0;
  for (const Address& address : links) {
    out.append(escaped.substr(done, address.start - done));
    appendLink(out, escaped, address);
    done = address.end == std::string_view::npos ? escaped.size() : address.end;
  }
  out.append(escaped.substr(std::min(done, escaped.size())));
  return out;
}

}  // namespace vorkal::html
