#include "wordmill/index_pages.h"

#include <utility>
#include <vector>

#include "wordmill/html_text.h"
#include "wordmill/safe_name.h"
#include "wordmill/search_script.h"
#include "wordmill/unicode_text.h"
#include "wordmill/word_pages.h"

namespace vorkal::wordmill {

namespace {

// Hidden until the script shows it: without scripts the word lists below are the way in.
constexpr std::string_view kSearchBox =
    "<form id=\"search\" hidden onsubmit=\"return false\">\r\n"
    "<input id=\"query\" type=\"search\" size=\"40\" autocomplete=\"off\" "
    "placeholder=\"words to find\" aria-label=\"words to find\">\r\n"
    "<div id=\"suggestions\"></div>\r\n"
    "<p id=\"summary\"></p>\r\n"
    "<ol id=\"results\"></ol>\r\n"
    "</form>\r\n"
    "<script src=\"search/search.js\"></script>\r\n";

std::string_view firstCharacter(std::string_view word) {
  if (word.empty()) return word;
  return word.substr(0, decodeAt(word, 0).length);
}

std::string countLine(std::size_t words, std::size_t pagesRead) {
  return "<p>" + std::to_string(words) + (words == 1 ? " word" : " words") + " in " +
         std::to_string(pagesRead) + (pagesRead == 1 ? " page" : " pages") + "</p>\r\n";
}

void appendWordLine(std::string& out, const IndexEntry& entry) {
  out += "<a href=\"";
  out += entry.link.empty() ? wordPageFileName(entry.name) : entry.link;
  out += "\">";
  appendEscaped(out, entry.word);
  out += "</a> ";
  out += std::to_string(entry.occurrences);
  out += "<br>\r\n";
}

/// A word page of a letter page: a link to its first word, and its last word.
void appendWordPageLine(std::string& out, const IndexEntry& first, const IndexEntry& last) {
  out += "<a href=\"";
  out += first.link;
  out += "\">";
  appendEscaped(out, first.word);
  out += "</a>";
  if (last.key != first.key) {
    out += " \u2026 ";
    appendEscaped(out, last.word);
  }
  out += "<br>\r\n";
}

std::string indexStart(std::string_view title, std::string_view adverts) {
  std::string out = pageStart(title);
  out += adverts;
  out += "<h1>";
  appendEscaped(out, title);
  out += "</h1>\r\n";
  return out;
}

// A letter page goes out in pieces of about this size: one letter may hold most words.
constexpr std::size_t kLetterPiece = 256u << 10;

std::string wordCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " word" : " words");
}

/// The first letters of the keys in order, with the number of words of each.
std::vector<std::pair<std::string, std::size_t>> lettersOf(std::size_t words,
                                                           const IndexWordAt& wordAt) {
  std::vector<std::pair<std::string, std::size_t>> letters;
  for (std::size_t rank = 0; rank < words; ++rank) {
    const std::string_view letter = firstCharacter(wordAt(rank).key);
    if (letters.empty() || letters.back().first != letter) letters.emplace_back(letter, 0);
    ++letters.back().second;
  }
  return letters;
}

/// Writes one letter's page, "index_<letter>.htm", of the `count` words from `first` on,
/// a piece at a time.
bool writeLetterPage(OutputSink& sink, std::string_view letter, std::size_t count,
                     std::size_t first, const IndexWordAt& wordAt, std::string_view adverts) {
  const std::string name = "index_" + safeNameOf(letter) + ".htm";
  std::string piece = indexStart(letter, adverts);
  piece += "<p><a href=\"index.htm\">index of all words</a></p>\r\n";
  piece += "<p>" + wordCount(count) + "</p>\r\n<p class=\"words\">\r\n";
  bool wrote = sink.write(name, piece);
  piece.clear();
  IndexEntry opening;  // the first word of the word page being listed
  IndexEntry last;
  for (std::size_t rank = first; rank < first + count && wrote; ++rank) {
    IndexEntry entry = wordAt(rank);
    if (entry.wordPage == 0) {
      appendWordLine(piece, entry);
    } else if (entry.wordPage != opening.wordPage) {
      if (opening.wordPage != 0) appendWordPageLine(piece, opening, last);
      opening = entry;
    }
    last = std::move(entry);
    if (rank + 1 == first + count && opening.wordPage != 0)
      appendWordPageLine(piece, opening, last);
    if (piece.size() >= kLetterPiece) {
      wrote = sink.append(name, piece);
      piece.clear();
    }
  }
  piece += "</p>\r\n";
  piece += pageEnd();
  return wrote && sink.append(name, piece);
}

}  // namespace

bool writeIndexPages(OutputSink& sink, std::size_t words, const IndexWordAt& wordAt,
                     std::size_t pagesRead, std::string_view adverts, std::size_t wordsOnOnePage) {
  std::string index = indexStart("Index of all words", adverts);
  if (pagesRead == 0) {
    index += "<p>No pages were found in htm_in: there is nothing to index.</p>\r\n";
    return sink.write("index.htm", index + pageEnd());
  }
  index += kSearchBox;
  index += countLine(words, pagesRead);
  bool wrote = true;
  if (words <= wordsOnOnePage) {
    index += "<p class=\"words\">\r\n";
    for (std::size_t rank = 0; rank < words; ++rank) appendWordLine(index, wordAt(rank));
    index += "</p>\r\n";
  } else {
    // Each letter's page lists its count before its words: the counts come first.
    index += "<p class=\"letters\">\r\n";
    std::size_t first = 0;
    for (const auto& [letter, count] : lettersOf(words, wordAt)) {
      if (wrote) wrote = writeLetterPage(sink, letter, count, first, wordAt, adverts);
      index += "<a href=\"index_" + safeNameOf(letter) + ".htm\">";
      appendEscaped(index, letter);
      index += "</a> " + std::to_string(count) + "<br>\r\n";
      first += count;
    }
    index += "</p>\r\n";
  }
  return wrote && sink.write("index.htm", index + pageEnd()) &&
         sink.write("search/search.js", searchScript());
}

}  // namespace vorkal::wordmill
