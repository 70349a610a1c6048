/*
 * Takes the site from a program's file name. The prefix is matched in any case, and a name without
 * it goes to siteAddressOf() whole, which decides whether it is a site.
 */
#include "wordmill/start_name.h"

#include "core/site_address.h"
#include "core/text.h"

namespace vorkal::wordmill {

std::string programNameOf(std::string_view argv0) {
  const auto slash = argv0.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1));
}

std::optional<std::string> siteOfStartName(std::string_view startName) {
  constexpr std::string_view kPrefix = "zez.";
  std::string_view rest = startName;
  if (lowerAscii(rest.substr(0, kPrefix.size())) == kPrefix) rest.remove_prefix(kPrefix.size());
  return siteAddressOf(rest);
}

}  // namespace vorkal::wordmill
