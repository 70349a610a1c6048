#include "wordmill/index_pages.h"

#include <optional>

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

std::string indexStart(std::string_view title, std::string_view adverts) {
  std::string out = pageStart(title);
  out += adverts;
  out += "<h1>";
  appendEscaped(out, title);
  out += "</h1>\r\n";
  return out;
}

/// One letter's page, "index_<letter>.htm", filled a word at a time.
class LetterPage {
 public:
  LetterPage(std::string_view letter, std::string_view adverts)
      : name_("index_" + safeNameOf(letter) + ".htm"), letter_(letter) {
    content_ = indexStart(letter, adverts);
    content_ += "<p><a href=\"index.htm\">index of all words</a></p>\r\n";
  }
  const std::string& letter() const { return letter_; }
  void add(const IndexEntry& entry) {
    appendWordLine(words_, entry);
    ++count_;
  }
  /// Writes the page; adds its line to the index.
  bool write(OutputSink& sink, std::string& index) {
    content_ += "<p>" + wordCount(count_) + "</p>\r\n<p class=\"words\">\r\n";
    content_ += words_;
    content_ += "</p>\r\n";
    content_ += pageEnd();
    index += "<a href=\"" + name_ + "\">";
    appendEscaped(index, letter_);
    index += "</a> " + std::to_string(count_) + "<br>\r\n";
    return sink.write(name_, content_);
  }

 private:
  static std::string wordCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " word" : " words");
  }
  std::string name_;
  std::string letter_;
  std::string content_;
  std::string words_;
  std::size_t count_ = 0;
};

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
    index += "<p class=\"letters\">\r\n";
    std::optional<LetterPage> page;
    for (std::size_t rank = 0; rank < words && wrote; ++rank) {
      const IndexEntry entry = wordAt(rank);
      const std::string_view letter = firstCharacter(entry.key);
      if (page && page->letter() != letter) {
        wrote = page->write(sink, index);
        page.reset();
      }
      if (!page) page.emplace(letter, adverts);
      page->add(entry);
    }
    if (page && wrote) wrote = page->write(sink, index);
    index += "</p>\r\n";
  }
  return wrote && sink.write("index.htm", index + pageEnd()) &&
         sink.write("search/search.js", searchScript());
}

}  // namespace vorkal::wordmill
