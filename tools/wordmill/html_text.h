#pragma once

#include <string>
#include <string_view>

namespace vorkal::wordmill {

/// Text for an HTML page: "&", "<", ">" and '"' written as references.
void appendEscaped(std::string& out, std::string_view text);
std::string escaped(std::string_view text);

/// A file name or query part for a link address: bytes other than A-Z, a-z, 0-9 and
/// "-._~" percent-encoded.
std::string percentEncoded(std::string_view text);
void appendPercentEncoded(std::string& out, std::string_view text);

/// The first lines of every page this program writes, up to and including "<body>".
std::string pageStart(std::string_view title, std::string_view headExtra = {});

/// The last lines of every page.
std::string pageEnd();

}  // namespace vorkal::wordmill
