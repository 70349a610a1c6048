#include "wordmill/word_pages.h"

#include "wordmill/html_text.h"

namespace vorkal::wordmill {

namespace {

constexpr std::size_t kContextCharacters = 30;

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

std::string_view windowAround(std::string_view line, WordSpan& word) {
  std::size_t from = backCharacters(line, word.begin, kContextCharacters);
  while (from < word.begin && (line[from] == ' ' || line[from] == '\t')) ++from;
  const std::size_t to = forwardCharacters(line, word.end, kContextCharacters);
  word.begin -= from;
  word.end -= from;
  return line.substr(from, to - from);
}

std::string wordPageFileName(std::string_view name, std::size_t part) {
  std::string file = "i_" + std::string(name);
  if (part > 0) file += "_p" + std::to_string(part + 1);
  return file + ".htm";
}

std::string searchPageFileName(std::string_view first) {
  return "s_" + std::string(first) + ".htm";
}

namespace {

void appendPartLinks(std::string& out, std::string_view name, std::size_t part, std::size_t parts) {
  if (parts < 2) return;
  out += "<p class=\"parts\">";
  if (part > 0) {
    out += "<a rel=\"prev\" href=\"" + wordPageFileName(name, part - 1) + "\">previous</a> ";
  }
  out += "page " + std::to_string(part + 1) + " of " + std::to_string(parts);
  if (part + 1 < parts) {
    out += " <a rel=\"next\" href=\"" + wordPageFileName(name, part + 1) + "\">next</a>";
  }
  out += "</p>\r\n";
}

void appendHit(std::string& out, const HitLine& hit) {
  out += ": ";
  appendEscaped(out, hit.window.substr(0, hit.word.begin));
  out += "<b>";
  appendEscaped(out, hit.window.substr(hit.word.begin, hit.word.end - hit.word.begin));
  out += "</b>";
  appendEscaped(out, hit.window.substr(hit.word.end));
}

}  // namespace

namespace {

void appendCounts(std::string& out, std::uint32_t pages, std::uint64_t occurrences) {
  out += std::to_string(occurrences);
  out += occurrences == 1 ? " occurrence" : " occurrences";
  out += " in " + std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

void appendEntries(std::string& out, std::size_t first, const std::vector<WordPageEntry>& entries) {
  out += "<ol start=\"" + std::to_string(first) + "\">\r\n";
  for (const auto& entry : entries) {
    out += "<li><a href=\"";
    appendPercentEncoded(out, entry.copyName);
    if (!entry.hits.empty()) out += "#L" + std::to_string(entry.hits.front().line);
    out += "\"><b>";
    // A row whose first cell is empty still needs a name to click.
    if (!entry.title.empty()) {
      appendEscaped(out, entry.title);
    } else if (entry.row > 0) {
      out += "row " + std::to_string(entry.row);
    } else {
      appendEscaped(out, entry.copyName);
    }
    out += "</b></a>";
    if (entry.row > 0) out += " (row " + std::to_string(entry.row) + ")";
    out += ", " + std::to_string(entry.occurrences) + "x";
    if (!entry.hits.empty()) appendHit(out, entry.hits.front());
    out += "</li>\r\n";
  }
  out += "</ol>\r\n";
}

constexpr std::string_view kStyleLink = "<link rel=\"stylesheet\" href=\"style.css\">\r\n";

}  // namespace

std::string wordPageHtml(std::string_view word, std::string_view name, std::string_view searchLink,
                         std::string_view adverts, std::size_t part, std::size_t parts,
                         std::size_t first, std::uint32_t pages, std::uint64_t occurrences,
                         const std::vector<WordPageEntry>& entries) {
  std::string out = pageStart(word);
  out += adverts;
  out += "<p><a href=\"index.htm\">index of all words</a> | <a href=\"";
  out += searchLink;
  out += "\">search the site</a></p>\r\n<h1>";
  appendEscaped(out, word);
  out += "</h1>\r\n<p>";
  appendCounts(out, pages, occurrences);
  out += "</p>\r\n";
  appendPartLinks(out, name, part, parts);
  appendEntries(out, first, entries);
  appendPartLinks(out, name, part, parts);
  out += pageEnd();
  return out;
}

std::string wordGroupFileName(std::size_t number) {
  return "i_-" + std::to_string(number) + ".htm";
}

std::string wordGroupStart(std::size_t number, std::string_view adverts) {
  std::string out = pageStart("words " + std::to_string(number), kStyleLink);
  out += adverts;
  out += "<p><a href=\"index.htm\">index of all words</a></p>\r\n";
  return out;
}

void appendWordSection(std::string& out, std::string_view word, std::string_view name,
                       std::string_view searchLink, std::uint32_t pages, std::uint64_t occurrences,
                       const std::vector<WordPageEntry>& entries) {
  out += "<section id=\"";
  out += name;
  out += "\"><h2>";
  appendEscaped(out, word);
  out += "</h2>\r\n<p>";
  appendCounts(out, pages, occurrences);
  out += " | <a href=\"";
  out += searchLink;
  out += "\">search the site</a></p>\r\n";
  appendEntries(out, 1, entries);
  out += "</section>\r\n";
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

std::string searchPageStart(std::string_view first, std::string_view adverts) {
  std::string out = pageStart("web search from " + std::string(first), kStyleLink);
  out += adverts;
  out += "<p><a href=\"index.htm\">index of all words</a></p>\r\n";
  return out;
}

void appendSearchSection(std::string& out, std::string_view word, std::string_view name,
                         std::string_view wordLink, const std::optional<std::string>& site) {
  out += "<section id=\"";
  out += name;
  out += "\"><h2>";
  appendEscaped(out, word);
  out += "</h2>\r\n<p><a href=\"";
  out += wordLink;
  out += "\">where the word stands</a> | <a href=\"";
  appendEscaped(out, searchAddress(word, site));
  out += "\">search the web for ";
  appendEscaped(out, word);
  if (site) {
    out += " on ";
    appendEscaped(out, *site);
  }
  out += "</a></p></section>\r\n";
}

std::string searchPageEnd() {
  return pageEnd();
}

}  // namespace vorkal::wordmill
