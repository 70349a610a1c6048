#include "wordmill/start_name.h"

namespace vorkal::wordmill {

std::string programNameOf(std::string_view argv0) {
  const auto slash = argv0.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1));
}

std::optional<std::string> siteOfStartName(std::string_view startName) {
  std::string work(startName);
  for (char& c : work) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (work.starts_with("zez.")) work.erase(0, 4);
  if (work.ends_with(".exe")) work.resize(work.size() - 4);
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

}  // namespace vorkal::wordmill
