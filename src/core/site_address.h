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

/// A site address written back in the form a program name carries it, usable as a file
/// name: "https://shop" gives "https.shop", "http://shop" "http.shop", "www.shop" stays;
/// spaces around it are dropped and every "/" left becomes "_".
std::string siteNameForm(std::string_view siteAddress);

/// True when `address` begins with "file://" (the scheme in any case).
bool isFileAddress(std::string_view address);

/// The local path that a "file://" address names: what follows "file://", with a host
/// "localhost" dropped and every "%XX" decoded to its byte. Where paths begin with a drive
/// (`drives`), "/Z:/dir/x.htm" and "/Z|/dir/x.htm" give "Z:/dir/x.htm", as browsers write a
/// Windows path. Anything after the scheme that is no such form stays as it is, so that
/// "file://C:\dir\x.htm" and "file://page.htm" keep naming those files.
std::string fileAddressPath(std::string_view address, bool drives);

}  // namespace vorkal
