#include "core/site_address.h"

#include <algorithm>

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

}  // namespace vorkal
