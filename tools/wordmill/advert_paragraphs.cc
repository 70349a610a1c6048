/*
 * Turns an extract into HTML in two steps. advertParagraphs repairs the encoding, splits the text
 * into lines and reduces those with a paragraph tag to plain text. advertBlock then escapes that
 * text and wraps it in fresh markup.
 */
#include "wordmill/advert_paragraphs.h"

#include "wordmill/html_text.h"
#include "wordmill/page_text.h"
#include "wordmill/unicode_text.h"

namespace vorkal::wordmill {

namespace {

// Matches only the bare three-character tag, so a line with just "<p class=...>" does not count.
bool holdsParagraphTag(std::string_view line) {
  for (std::size_t at = 0; at + 3 <= line.size(); ++at) {
    if (line[at] == '<' && (line[at + 1] == 'p' || line[at + 1] == 'P') && line[at + 2] == '>') {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> advertParagraphs(std::string_view extract) {
  const std::string text = toValidUtf8(extract).text;
  std::vector<std::string> paragraphs;
  std::size_t start = 0;
  while (start < text.size()) {
    // CR and LF each end a line, so CRLF yields an extra empty line, which holds no tag and is
    // skipped.
    auto end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(start, end - start);
    if (holdsParagraphTag(line)) {
      std::string plain = plainTextOf(line);
      if (!plain.empty()) paragraphs.push_back(std::move(plain));
    }
    start = end + 1;
  }
  return paragraphs;
}

std::string advertBlock(const std::vector<std::string>& paragraphs) {
  if (paragraphs.empty()) return {};
  std::string block = "<div class=\"ads\">\r\n";
  for (const auto& paragraph : paragraphs) {
    block += "<p>";
    appendEscaped(block, paragraph);
    block += "</p>\r\n";
  }
  block += "</div>\r\n<hr>\r\n";
  return block;
}

}  // namespace vorkal::wordmill
