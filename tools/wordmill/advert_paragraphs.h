#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorkal::wordmill {

/// The advertisement paragraphs of the main program's extract: every line holding "<p>"
/// (in any case), as plain text; lines that leave no text are skipped.
std::vector<std::string> advertParagraphs(std::string_view extract);

/// The paragraphs as a block for the top of a page; empty when there are none.
std::string advertBlock(const std::vector<std::string>& paragraphs);

}  // namespace vorkal::wordmill
