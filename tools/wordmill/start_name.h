#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorkal::wordmill {

/// The name a program was started under, without its directory ("/a/b/zez.www.shop" gives
/// "zez.www.shop"; both "/" and "\" separate directories).
std::string programNameOf(std::string_view argv0);

/// The site of a start name "zez." + site name: the main program's site rule (siteAddressOf)
/// applied to what follows the "zez." prefix, so "zez.https.shop" gives "https://shop".
/// Returns nullopt when the name carries no site.
std::optional<std::string> siteOfStartName(std::string_view startName);

}  // namespace vorkal::wordmill
