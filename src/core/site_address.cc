#include "core/site_address.h"

#include <algorithm>
#include <string_view>

#include "core/text.h"

namespace vorkal {

std::optional<std::string> siteAddressOf(std::string_view invocationName) {
  std::string work = lowerAscii(invocationName);
  // Linux programs carry no extension: the last four characters go only when they are it.
  if (work.size() >= 4 && work.compare(work.size() - 4, 4, ".exe") == 0) {
    work.resize(work.size() - 4);
  }
  struct Rule {
    std::string_view prefix;
    std::string_view address;
  };
  for (const Rule& rule :
       {Rule{"www.", "www."}, Rule{"http.", "http://"}, Rule{"https.", "https://"}}) {
    const auto last = work.rfind(rule.prefix);
    if (last != std::string::npos) {
      return std::string(rule.address) + work.substr(last + rule.prefix.size());
    }
  }
  return std::nullopt;
}

std::string siteNameForm(std::string_view siteAddress) {
  std::string name(trimSpaces(siteAddress));
  for (const std::string_view scheme : {"https", "http"}) {
    const std::string prefix = std::string(scheme) + "://";
    if (name.starts_with(prefix)) {
      name = std::string(scheme) + "." + name.substr(prefix.size());
      break;
    }
  }
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

namespace {

constexpr std::string_view kFileScheme = "file://";

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = lowerLetter(c);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// "%XX" sequences decoded; a "%" that begins none stays.
std::string percentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Decoded in a single pass, so a "%" that results is not read again: "%2541" gives "%41".
    if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
        hexDigit(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

bool isDriveLetter(char c) {
  const char lower = lowerLetter(c);
  return lower >= 'a' && lower <= 'z';
}

}  // namespace

bool isFileAddress(std::string_view address) {
  return lowerAscii(address.substr(0, kFileScheme.size())) == kFileScheme;
}

std::string fileAddressPath(std::string_view address, bool drives) {
  // The first seven characters go unchecked, so isFileAddress must have held. Decoding comes
  // before the tests below, which lets "/Z%7C/dir" count as a drive path and give "Z:/dir". The
  // min keeps substr from throwing on a shorter address.
  std::string path = percentDecoded(address.substr(std::min(address.size(), kFileScheme.size())));
  if (lowerAscii(std::string_view(path).substr(0, 10)) == "localhost/") path.erase(0, 9);
  // "/Z:/dir" or "/Z|/dir" (an older form): a drive, not a directory named "Z:".
  const bool drivePath = drives && path.size() >= 3 && path[0] == '/' && isDriveLetter(path[1]) &&
                         (path[2] == ':' || path[2] == '|') &&
                         (path.size() == 3 || path[3] == '/' || path[3] == '\\');
  if (drivePath) {
    path.erase(0, 1);
    path[1] = ':';
  }
  return path;
}

}  // namespace vorkal
