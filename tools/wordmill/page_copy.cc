#include "wordmill/page_copy.h"

#include "wordmill/html_text.h"

namespace vorkal::wordmill {

namespace {

constexpr std::string_view kHead =
    "<style>\r\n"
    "span[data-i] { cursor: pointer; }\r\n"
    "span[data-i]:hover { text-decoration: underline; }\r\n"
    ".caption { color: #666; }\r\n"
    "</style>\r\n";

// A double-click selects a word; this takes the reader to that word's page instead.
constexpr std::string_view kScript =
    "<script>\r\n"
    "document.addEventListener(\"dblclick\", function (event) {\r\n"
    "  var word = event.target.closest ? event.target.closest(\"[data-i]\") : null;\r\n"
    "  if (word) location.href = \"i_\" + word.getAttribute(\"data-i\") + \".htm\";\r\n"
    "});\r\n"
    "</script>\r\n";

void appendLine(std::string& out, std::size_t number, const PageLine& line) {
  out += "<a id=\"L";
  out += std::to_string(number);
  out += "\"></a>";
  if (line.caption) {
    out += "<span class=\"caption\">";
    appendEscaped(out, line.text);
    out += "</span>\r\n";
    return;
  }
  std::size_t done = 0;
  for (const auto& word : line.words) {
    appendEscaped(out, line.text.substr(done, word.span.begin - done));
    out += "<span data-i=\"";
    out += word.name;
    out += "\">";
    appendEscaped(out, line.text.substr(word.span.begin, word.span.end - word.span.begin));
    out += "</span>";
    done = word.span.end;
  }
  appendEscaped(out, line.text.substr(done));
  out += "\r\n";
}

}  // namespace

std::string pageCopyFileName(std::string_view pageName) {
  return "page_" + std::string(pageName) + ".htm";
}

std::string pageCopyHtml(std::string_view pageName, const std::vector<PageLine>& lines,
                         const std::vector<WordLink>& pageWords) {
  std::string out = pageStart(pageName, kHead);
  out += "<p><a href=\"index.htm\">index of all words</a></p>\r\n<h1>";
  appendEscaped(out, pageName);
  out += "</h1>\r\n<pre>\r\n";
  for (std::size_t i = 0; i < lines.size(); ++i) appendLine(out, i + 1, lines[i]);
  out += "</pre>\r\n<hr>\r\n<p class=\"words\">\r\n";
  for (const auto& word : pageWords) {
    out += "<a href=\"i_";
    out += word.name;
    out += ".htm\">";
    appendEscaped(out, word.word);
    out += "</a>\r\n";
  }
  out += "</p>\r\n";
  out += kScript;
  out += pageEnd();
  return out;
}

}  // namespace vorkal::wordmill
