#include "wordmill/word_pages.h"

#include "wordmill/html_text.h"
#include "wordmill/page_copy.h"

namespace vorkal::wordmill {

namespace {

constexpr std::size_t kContextCharacters = 30;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// Moves back over up to `count` characters of UTF-8 text from `at`.
std::size_t backCharacters(std::string_view text, std::size_t at, std::size_t count) {
  while (at > 0 && count > 0) {
    --at;
    while (at > 0 && isContinuationByte(text[at])) --at;
    --count;
  }
  return at;
}

/// Moves forward over up to `count` characters of UTF-8 text from `at`.
std::size_t forwardCharacters(std::string_view text, std::size_t at, std::size_t count) {
  while (at < text.size() && count > 0) {
    ++at;
    while (at < text.size() && isContinuationByte(text[at])) ++at;
    --count;
  }
  return at;
}

}  // namespace

std::string wordPageFileName(std::string_view name) {
  return "i_" + std::string(name) + ".htm";
}

std::string searchPageFileName(std::string_view name) {
  return "s_" + std::string(name) + ".htm";
}

std::string wordPageStart(std::string_view word, std::string_view name, std::string_view adverts) {
  std::string out = pageStart(word);
  out += adverts;
  out += "<p><a href=\"index.htm\">index of all words</a> | <a href=\"";
  out += searchPageFileName(name);
  out += "\">search the site</a></p>\r\n<h1>";
  appendEscaped(out, word);
  out += "</h1>\r\n<ul>\r\n";
  return out;
}

std::string wordPageEntry(std::string_view pageName, std::size_t lineNumber,
                          std::string_view column, std::string_view line, WordSpan word) {
  std::string out = "<li><a href=\"";
  out += percentEncoded(pageCopyFileName(pageName));
  out += "#L";
  out += std::to_string(lineNumber);
  out += "\">";
  appendEscaped(out, pageName);
  out += ", line ";
  out += std::to_string(lineNumber);
  out += "</a>";
  if (!column.empty()) {
    out += " (";
    appendEscaped(out, column);
    out += ")";
  }
  out += ": ";
  std::size_t from = backCharacters(line, word.begin, kContextCharacters);
  while (from < word.begin && (line[from] == ' ' || line[from] == '\t')) ++from;
  const std::size_t to = forwardCharacters(line, word.end, kContextCharacters);
  if (from > 0 && line.find_first_not_of(" \t") < from) out += kEllipsis;
  appendEscaped(out, line.substr(from, word.begin - from));
  out += "<b>";
  appendEscaped(out, line.substr(word.begin, word.end - word.begin));
  out += "</b>";
  appendEscaped(out, line.substr(word.end, to - word.end));
  if (to < line.size()) out += kEllipsis;
  out += "</li>\r\n";
  return out;
}

std::string wordPageEnd(const WordTotals& totals) {
  std::string out = "</ul>\r\n<p>";
  out += std::to_string(totals.occurrences);
  out += totals.occurrences == 1 ? " occurrence" : " occurrences";
  out += " in " + std::to_string(totals.lines) + (totals.lines == 1 ? " line" : " lines");
  out += " of " + std::to_string(totals.pages) + (totals.pages == 1 ? " page" : " pages");
  out += "</p>\r\n";
  out += pageEnd();
  return out;
}

std::string searchAddress(std::string_view word, const std::optional<std::string>& site) {
  std::string query(word);
  if (site) query += " site:" + *site;
  std::string encoded = percentEncoded(query);
  // A space reads better as "+" in a query.
  for (std::size_t at = encoded.find("%20"); at != std::string::npos;
       at = encoded.find("%20", at)) {
    encoded.replace(at, 3, "+");
  }
  return "https://www.google.com/search?q=" + encoded;
}

std::string searchPageHtml(std::string_view word, std::string_view name,
                           const std::optional<std::string>& site, std::string_view adverts) {
  std::string out = pageStart(word);
  out += adverts;
  out += "<p><a href=\"index.htm\">index of all words</a> | <a href=\"";
  out += wordPageFileName(name);
  out += "\">where the word stands</a></p>\r\n<h1>";
  appendEscaped(out, word);
  out += "</h1>\r\n<p><a href=\"";
  appendEscaped(out, searchAddress(word, site));
  out += "\">search the web for ";
  appendEscaped(out, word);
  if (site) {
    out += " on ";
    appendEscaped(out, *site);
  }
  out += "</a></p>\r\n";
  out += pageEnd();
  return out;
}

}  // namespace vorkal::wordmill
