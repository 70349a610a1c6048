#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorkal::wordmill {

/// The name a program was started under, without its directory ("/a/b/zez.www.shop" gives
/// "zez.www.shop"; both "/" and "\" separate directories).
std::string programNameOf(std::string_view argv0);

/// The site of a start name "zez." + site name: after the "zez." prefix, the name in lower
/// case without a final ".exe", and everything after the last "www." (giving "www." + rest),
/// else after the last "http." ("http://" + rest), else after the last "https."
/// ("https://" + rest). This is the main program's site rule, applied to what it put after
/// "zez.". Returns nullopt when the name holds none of the three.
std::optional<std::string> siteOfStartName(std::string_view startName);

}  // namespace vorkal::wordmill
