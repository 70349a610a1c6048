#include "wordmill/index_pages.h"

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

void appendWordList(std::string& out, const IndexEntry* first, const IndexEntry* last) {
  out += "<p class=\"words\">\r\n";
  for (const IndexEntry* entry = first; entry != last; ++entry) {
    out += "<a href=\"";
    out += entry->link.empty() ? wordPageFileName(entry->name) : entry->link;
    out += "\">";
    appendEscaped(out, entry->word);
    out += "</a> ";
    out += std::to_string(entry->occurrences);
    out += "<br>\r\n";
  }
  out += "</p>\r\n";
}

std::string indexStart(std::string_view title, std::string_view adverts) {
  std::string out = pageStart(title);
  out += adverts;
  out += "<h1>";
  appendEscaped(out, title);
  out += "</h1>\r\n";
  return out;
}

}  // namespace

std::vector<IndexFile> indexPages(const std::vector<IndexEntry>& words, std::size_t pagesRead,
                                  std::string_view adverts, std::size_t wordsOnOnePage) {
  std::string index = indexStart("Index of all words", adverts);
  if (pagesRead == 0) {
    index += "<p>No pages were found in htm_in: there is nothing to index.</p>\r\n";
    return {{"index.htm", index + pageEnd()}};
  }
  index += kSearchBox;
  index += countLine(words.size(), pagesRead);
  if (words.size() <= wordsOnOnePage) {
    appendWordList(index, words.data(), words.data() + words.size());
    return {{"index.htm", index + pageEnd()}, {"search/search.js", std::string(searchScript())}};
  }
  std::vector<IndexFile> files(1);
  index += "<p class=\"letters\">\r\n";
  for (std::size_t begin = 0; begin < words.size();) {
    const std::string_view letter = firstCharacter(words[begin].key);
    std::size_t end = begin + 1;
    while (end < words.size() && firstCharacter(words[end].key) == letter) ++end;
    IndexFile page{"index_" + safeNameOf(letter) + ".htm", indexStart(letter, adverts)};
    page.content += "<p><a href=\"index.htm\">index of all words</a></p>\r\n";
    page.content +=
        "<p>" + std::to_string(end - begin) + (end - begin == 1 ? " word" : " words") + "</p>\r\n";
    appendWordList(page.content, words.data() + begin, words.data() + end);
    page.content += pageEnd();
    index += "<a href=\"" + page.name + "\">";
    appendEscaped(index, letter);
    index += "</a> " + std::to_string(end - begin) + "<br>\r\n";
    files.push_back(std::move(page));
    begin = end;
  }
  index += "</p>\r\n";
  files[0] = {"index.htm", index + pageEnd()};
  files.push_back({"search/search.js", std::string(searchScript())});
  return files;
}

}  // namespace vorkal::wordmill
