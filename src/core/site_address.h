#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorkal {

/// The site address carried by the program's own name: the name in lower case without a
/// final ".exe", and everything after the last "www." (giving "www." + rest), else after the
/// last "http." ("http://" + rest), else after the last "https." ("https://" + rest).
/// Returns nullopt when the name holds none of the three.
std::optional<std::string> siteAddressOf(std::string_view invocationName);

}  // namespace vorkal
