#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorkal {

/// The document lines of a cell text: two or more spaces in a row end a line; every line is
/// trimmed, and a line that is empty after trimming becomes two spaces. Never empty.
std::vector<std::string> cellDocumentLines(std::string_view cellText);
/// The same lines as views into `cellText` (into `lines`, whose memory is reused), a blank
/// one empty: for passes over many cells that keep no line.
void cellDocumentLineViews(std::string_view cellText, std::vector<std::string_view>& lines);

}  // namespace vorkal
