/*
 * Builds the HTML copy of an input page as strings: pageCopyStart() once, appendPageCopyLine() for
 * each line in order, then pageCopyEnd(), which closes the pre that the start opened. No state is
 * kept between the calls, so the caller counts the lines and joins the parts.
 */
#include "wordmill/page_copy.h"

#include <cstdint>

#include "wordmill/html_text.h"
#include "wordmill/safe_name.h"

namespace vorkal::wordmill {

namespace {

constexpr std::string_view kHead = "<link rel=\"stylesheet\" href=\"style.css\">\r\n";

constexpr std::string_view kStyle =
    ".caption { color: #666; }\r\n"
    "mark.line, p:target { background: #ffef8a; outline: 1px solid #d9b300; }\r\n";

// Leaves room for "page_" and ".htm" within the 255 bytes of a file name.
constexpr std::size_t kLongestPageName = 180;
constexpr std::size_t kCutPageName = 150;

}  // namespace

std::string pageCopyFileName(std::string_view pageName) {
  if (pageName.size() <= kLongestPageName) return "page_" + std::string(pageName) + ".htm";
  // The cut moves back to where a character begins, so that no UTF-8 sequence is split; the hash
  // keeps apart long names that share their first 150 bytes.
  std::size_t cut = kCutPageName;
  while (cut > 0 && (static_cast<unsigned char>(pageName[cut]) & 0xC0) == 0x80) --cut;
  return "page_" + std::string(pageName.substr(0, cut)) + "-" + hashDigitsOf(pageName) + ".htm";
}

std::string pageCopyStart(std::string_view pageName, std::string_view title, unsigned long row) {
  std::string out = pageStart(title.empty() ? pageName : title, kHead);
  out += "<p><a href=\"index.htm\">index of all words</a> | ";
  appendEscaped(out, pageName);
  out += "</p>\r\n<h1>";
  appendEscaped(out, title.empty() ? pageName : title);
  if (row > 0) out += " (row " + std::to_string(row) + ")";
  out += "</h1>\r\n<pre>\r\n";
  return out;
}

std::size_t lineTargetOf(std::size_t line) {
  return line == 0 ? 0 : line - (line - 1) % kLinesPerTarget;
}

void appendPageCopyLine(std::string& out, std::size_t number, std::string_view line, bool caption) {
  if (lineTargetOf(number) == number) {
    out += "<a id=L";
    out += std::to_string(number);
    out += "></a>";
  }
  if (caption) out += "<span class=caption>";
  appendEscaped(out, line);
  out += caption ? "</span>\n" : "\n";
}

std::string pageCopyEnd() {
  std::string out = "</pre>\r\n<script src=\"search/search.js\"></script>\r\n";
  out += pageEnd();
  return out;
}

std::string_view sharedStyle() {
  return kStyle;
}

}  // namespace vorkal::wordmill
