/*
 * Builds the file names, HTML and search addresses of the word index as strings, and cuts the
 * pieces of lines shown around words. A shared page is the result of wordGroupStart() followed by
 * one appendWordLine() for each word; closing it is left to the caller, whereas webSearchPage()
 * returns a page already ended. No state is kept between calls, so the order of words is the
 * caller's.
 */
#include "wordmill/word_pages.h"

#include "wordmill/html_text.h"
#include "wordmill/page_copy.h"

namespace vorkal::wordmill {

namespace {

constexpr std::size_t kContextCharacters = 30;

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// Moves back over up to `count` characters of UTF-8 text from `at`.
std::size_t backCharacters(std::string_view text, std::size_t at, std::size_t count) {
  while (at > 0 && count > 0) {
    // One step back may land in the middle of a character, so the inner loop goes on to its first
    // byte; a two-byte "é" thus uses up one of the count, not two.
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

// The result is a view into `line`, whose bytes must outlive it. With 100 ASCII letters and a word
// at [50, 54), the piece is bytes [20, 84) and the word becomes [30, 34).
std::string_view windowAround(std::string_view line, WordSpan& word) {
  std::size_t from = backCharacters(line, word.begin, kContextCharacters);
  while (from < word.begin && (line[from] == ' ' || line[from] == '\t')) ++from;
  const std::size_t to = forwardCharacters(line, word.end, kContextCharacters);
  // Both ends of the piece are worked out before this, because they need the word's place in the
  // whole line.
  word.begin -= from;
  word.end -= from;
  return line.substr(from, to - from);
}

std::string wordPageFileName(std::string_view name) {
  return "i_" + std::string(name) + ".htm";
}

namespace {}  // namespace

namespace {

void appendCounts(std::string& out, std::uint32_t pages, std::uint64_t occurrences) {
  out += std::to_string(occurrences);
  out += occurrences == 1 ? " occurrence" : " occurrences";
  out += " in " + std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

constexpr std::string_view kStyleLink = "<link rel=\"stylesheet\" href=\"style.css\">\r\n";

}  // namespace

std::string wordGroupFileName(std::size_t number) {
  return "i_-" + std::to_string(number) + ".htm";
}

std::string wordGroupStart(std::size_t number, std::string_view adverts) {
  std::string out = pageStart("words " + std::to_string(number), kStyleLink);
  out += adverts;
  out += "<p><a href=\"index.htm\">index of all words</a> | <a href=\"";
  out += kWebSearchPage;
  out += "\">search the web</a></p>\r\n";
  return out;
}

std::string webSearchPage(std::string_view adverts, const std::optional<std::string>& site) {
  std::string out = pageStart("search the web", kStyleLink);
  out += adverts;
  out += "<p><a href=\"index.htm\">index of all words</a></p>\r\n";
  // One form searches the web for any word, on the site when there is one.
  out +=
      "<form action=\"https://www.google.com/search\">search the web for "
      "<input name=\"q\" size=\"40\" value=\"";
  // The trailing space lets a word be typed straight after the site.
  if (site) appendEscaped(out, "site:" + *site + " ");
  out += "\"> <button>search</button></form>\r\n";
  out += pageEnd();
  return out;
}

void appendWordLine(std::string& out, std::string_view word, std::string_view name,
                    std::uint32_t pages, std::uint64_t occurrences, const WordPageEntry& best) {
  out += "<p id=\"";
  // The name goes out unescaped, so it must already be fit for an attribute; the word itself is
  // escaped below.
  out += name;
  out += "\"><a href=\"";
  appendPercentEncoded(out, best.copyName);
  // Without a hit, or with line number 0, the link leads to the copy as a whole.
  if (!best.hits.empty() && best.hits.front().line > 0) {
    out += "#L" + std::to_string(lineTargetOf(best.hits.front().line));
  }
  out += "\">";
  appendEscaped(out, word);
  out += "</a> ";
  appendCounts(out, pages, occurrences);
  out += "</p>\n";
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

}  // namespace vorkal::wordmill
