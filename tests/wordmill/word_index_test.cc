// Collecting words into word pages, and the index over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "wordmill/index_pages.h"
#include "wordmill/posting_code.h"
#include "wordmill/word_index.h"

namespace vorkal::wordmill {
namespace {

using vorkal::testing::ScopedWorkDir;

/// Files kept in memory; can be told to fail from some file on.
class MemorySink : public OutputSink {
 public:
  bool write(const std::string& name, std::string_view content) override {
    if (++calls_ > failFrom_) return false;
    files[name] = std::string(content);
    return true;
  }
  bool append(const std::string& name, std::string_view content) override {
    if (++calls_ > failFrom_) return false;
    if (!files.contains(name)) ADD_FAILURE() << "appended before written: " << name;
    files[name] += content;
    return true;
  }
  std::map<std::string, std::string> files;
  std::size_t failFrom_ = SIZE_MAX;

 private:
  std::size_t calls_ = 0;
};

struct TestLine {
  const char* page;
  std::uint32_t line;
  std::string text;
  bool inTitle = false;
};

/// Adds the words of the lines, page by page, as the page reader does.
void addPages(WordIndex& index, const std::vector<TestLine>& lines) {
  std::string page;
  for (const auto& line : lines) {
    if (line.page != page) {
      if (!page.empty()) index.endPage("Title of " + page, 2);
      page = line.page;
      index.beginPage("page_" + page + ".htm");
    }
    for (const WordSpan& span : splitWords(line.text)) {
      index.add(std::string_view(line.text).substr(span.begin, span.end - span.begin), line.line,
                line.text, span, line.inTitle);
    }
  }
  if (!page.empty()) index.endPage("Title of " + page, 2);
}

/// The words of the index, in order, after finish().
std::vector<IndexEntry> entriesOf(const WordIndex& index) {
  std::vector<IndexEntry> entries;
  for (std::size_t rank = 0; rank < index.distinctWords(); ++rank) {
    entries.push_back(index.indexEntry(rank));
  }
  return entries;
}

/// The postings of `word` in the search box's files, decoded: the file its word list names,
/// which must hold them.
std::vector<CodedPosting> postingsOf(std::map<std::string, std::string>& files,
                                     const std::string& word, std::string* windows = nullptr) {
  const std::string list = files["search/w_" + word.substr(0, 2) + ".js"];
  std::smatch entry;
  if (!std::regex_search(
          list, entry,
          std::regex("\\[\"" + word + "\",\"[^\"]*\",[0-9]+,[0-9]+,[0-9]+,([0-9]+)"))) {
    ADD_FAILURE() << word << " is not in its word list: " << list;
    return {};
  }
  const std::string& shard = files["search/p" + entry[1].str() + ".js"];
  std::smatch found;
  if (!std::regex_search(shard, found,
                         std::regex("\n\\[\"" + word + "\",\"([^\"]*)\",\\{([^}]*)\\}\\]"))) {
    ADD_FAILURE() << word << " is not in the file its word list names: " << shard;
    return {};
  }
  if (windows) *windows = found[2].str();
  const auto postings = decodedPostings(found[1].str());
  EXPECT_TRUE(postings) << found[1].str();
  return postings.value_or(std::vector<CodedPosting>{});
}

/// The pages of postings, best first (of equal scores, the first page).
std::vector<std::uint32_t> ranked(std::vector<CodedPosting> postings) {
  std::stable_sort(postings.begin(), postings.end(),
                   [](const CodedPosting& a, const CodedPosting& b) { return a.score > b.score; });
  std::vector<std::uint32_t> pages;
  pages.reserve(postings.size());
  for (const auto& posting : postings) pages.push_back(posting.page);
  return pages;
}

TEST(WordIndex, RanksOneEntryPerPageWithTitleWordsCountingMore) {
  ScopedWorkDir workDir;
  MemorySink sink;
  WordIndex index(sink, "spill", "");
  addPages(index, {
                      {"a", 4, "apple pear apple"},
                      {"a", 6, "pear"},
                      {"b", 4, "plum apple", true},
                      {"c", 4, "Apple apple APPLE"},
                      {"c", 5, "apple"},
                  });
  ASSERT_TRUE(index.finish(std::string("www.shop")));
  const auto entries = entriesOf(index);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "apple");
  EXPECT_EQ(entries[0].word, "apple");
  EXPECT_EQ(entries[0].occurrences, 7u);
  EXPECT_EQ(entries[0].pages, 3u);
  // The postings hold every page in page order, with the places (parts of one written word
  // share a place); b ranks first: once, but in the title, which weighs 4; then c (4 times),
  // then a (twice).
  std::string windows;
  const auto apple = postingsOf(sink.files, "apple", &windows);
  ASSERT_EQ(apple.size(), 3u);
  EXPECT_EQ(apple[2].places, (std::vector<std::uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(apple[0].places, (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(ranked(apple), (std::vector<std::uint32_t>{1, 2, 0}));
  // The lines of the best pages go with the postings, for the search box to show.
  EXPECT_EQ(windows, R"(1:"plum apple",2:"Apple apple APPLE")");
  // Every word has a line on a shared word page, in index order, whose link leads to its best
  // page (to the line target before the word's first line there); a form on a page of its
  // own searches the web.
  const std::string& words = sink.files["i_-1.htm"];
  EXPECT_NE(words.find("<p id=\"apple\"><a href=\"page_b.htm#L1\">apple</a> 7 occurrences in 3 "
                       "pages</p>"),
            std::string::npos)
      << words;
  EXPECT_NE(words.find("<a href=\"s_web.htm\">search the web</a>"), std::string::npos);
  EXPECT_NE(sink.files["s_web.htm"].find("<input name=\"q\" size=\"40\" value=\"site:www.shop \">"),
            std::string::npos);
  EXPECT_LT(words.find("id=\"apple\""), words.find("id=\"pear\""));
  EXPECT_LT(words.find("id=\"pear\""), words.find("id=\"plum\""));
  // The search box's files: the words of a beginning with their stems, the pages.
  EXPECT_NE(sink.files["search/w_ap.js"].find(R"(["apple","",7,3,1,0,"appl"])"), std::string::npos)
      << sink.files["search/w_ap.js"];
  EXPECT_NE(sink.files["search/g0.js"].find(R"(["b","Title of b",2])"), std::string::npos);
}

TEST(WordIndex, FoldsCaseAndAccentsAndShowsTheCommonestSpelling) {
  ScopedWorkDir workDir;
  MemorySink sink;
  WordIndex index(sink, "spill", "");
  addPages(index, {{"a", 1, "Müller müller Müller muller"}, {"b", 1, "čaša STRASSE Straße"}});
  ASSERT_TRUE(index.finish(std::nullopt));
  const auto entries = entriesOf(index);
  std::vector<std::string> shown;
  for (const auto& entry : entries) {
    shown.push_back(std::string(entry.key) + "=" + std::string(entry.word));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"casa=čaša", "muller=Müller", "strasse=Straße"}));
}

TEST(PostingCode, RoundTripsNumbersAndPostings) {
  std::string coded;
  const std::vector<std::uint32_t> numbers = {0, 1, 31, 32, 1023, 1024, 65535, UINT32_MAX};
  for (const auto n : numbers) appendCodedNumber(coded, n);
  EXPECT_EQ(decodedNumbers(coded), numbers) << coded;
  // Below 32 one character, below 1024 two.
  EXPECT_EQ(coded.substr(0, 5), "01vB0");
  EXPECT_EQ(coded.find_first_of("\"\\<>&'"), std::string::npos);
  std::string postings;
  appendCodedPosting(postings, 0, 7, 250, {0, 5, 40});
  appendCodedPosting(postings, 7, 4000, 12, {});
  appendCodedPosting(postings, 4000, 4001, 0, {70000});
  const auto decoded = decodedPostings(postings);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 3u);
  EXPECT_EQ((*decoded)[0].page, 7u);
  EXPECT_EQ((*decoded)[0].score, 250u);
  EXPECT_EQ((*decoded)[0].places, (std::vector<std::uint32_t>{0, 5, 40}));
  EXPECT_EQ((*decoded)[1].page, 4000u);
  EXPECT_TRUE((*decoded)[1].places.empty());
  EXPECT_EQ((*decoded)[2].page, 4001u);
  EXPECT_EQ((*decoded)[2].score, 0u);
  EXPECT_EQ((*decoded)[2].places, (std::vector<std::uint32_t>{70000}));
  // Cut inside a number or a posting, or another character: not postings.
  EXPECT_FALSE(decodedNumbers("A"));
  EXPECT_FALSE(decodedNumbers("0\"1"));
  EXPECT_FALSE(decodedPostings(postings.substr(0, postings.size() - 2)));
}

/// The files of an index of `pages` pages that all hold a few common words, some more often
/// or in the title, written with the given sort budget and postings file size.
std::map<std::string, std::string> commonWordFiles(std::size_t pages, std::size_t sortBudget,
                                                   std::size_t shardSize) {
  ScopedWorkDir workDir;
  MemorySink sink;
  WordIndex index(sink, "spill", "");
  index.setPieceSizes(sortBudget, shardSize);
  std::vector<std::string> names;
  for (std::size_t page = 0; page < pages; ++page) names.push_back(std::to_string(10000 + page));
  std::vector<TestLine> lines;
  for (std::size_t page = 0; page < pages; ++page) {
    const std::string own = "only" + names[page];
    lines.push_back({names[page].c_str(), 1, "alpha beta " + own, page % 7 == 0});
    for (std::size_t more = 0; more < page % 4; ++more) {
      lines.push_back({names[page].c_str(), static_cast<std::uint32_t>(2 + more),
                       "gamma delta alpha and a longer line around the words " + own});
    }
  }
  addPages(index, lines);
  EXPECT_TRUE(index.finish(std::nullopt));
  return sink.files;
}

TEST(WordIndex, WritesAWordOfManyPagesTheSameWhateverItsSpillIsSortedIn) {
  const std::size_t pages = 1500;
  auto whole = commonWordFiles(pages, std::size_t{1} << 30, std::size_t{1} << 30);
  // One postings file: every word's postings in it.
  EXPECT_TRUE(whole.contains("search/p0.js"));
  EXPECT_FALSE(whole.contains("search/p1.js"));
  // Ranked by occurrences against the page's length, one in the title counting four, then
  // by page: the short pages with the word in the title first, the long ones without last.
  const auto alpha = postingsOf(whole, "alpha");
  ASSERT_EQ(alpha.size(), pages);
  const auto order = ranked(alpha);
  EXPECT_EQ(order[0], 0u);
  EXPECT_EQ(order[1], 28u);
  EXPECT_EQ(order.back(), 1499u);
  // Sorted in runs of one record, of a few, of many, and merged: the same word pages and
  // postings; only the cut of the postings files differs.
  const auto without = [](std::map<std::string, std::string> files) {
    std::erase_if(files, [](const auto& file) {
      return file.first.starts_with("search/p") || file.first.starts_with("search/w_");
    });
    return files;
  };
  for (const auto& [sortBudget, shardSize] :
       std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {300, 5}, {20000, 4096}}) {
    auto pieces = commonWordFiles(pages, sortBudget, shardSize);
    EXPECT_EQ(without(pieces), without(whole)) << sortBudget;
    for (const std::string word : {"alpha", "beta", "gamma", "only11499"}) {
      std::string windows;
      std::string wholeWindows;
      const auto cut = postingsOf(pieces, word, &windows);
      const auto one = postingsOf(whole, word, &wholeWindows);
      ASSERT_EQ(cut.size(), one.size()) << word;
      for (std::size_t i = 0; i < cut.size(); ++i) {
        EXPECT_TRUE(cut[i].page == one[i].page && cut[i].score == one[i].score &&
                    cut[i].places == one[i].places)
            << word << " " << i;
      }
      EXPECT_EQ(windows, wholeWindows);
    }
  }
}

// A query loads the word lists of its words' beginnings and the postings files they name:
// small files of the words around them, a word of many pages in a file of its own.
TEST(WordIndex, CutsThePostingsIntoSmallFilesThatTheWordListsName) {
  const auto files = commonWordFiles(300, std::size_t{1} << 30, 2048);
  std::size_t postingsFiles = 0;
  for (const auto& [name, content] : files) {
    if (!name.starts_with("search/p")) continue;
    ++postingsFiles;
    const auto words = std::count(content.begin(), content.end(), '\n') - 2;
    // A file over the size holds one word.
    EXPECT_TRUE(content.size() <= 2048 || words == 1) << name << ": " << content.size();
  }
  EXPECT_GT(postingsFiles, 10u);
  auto copy = files;
  for (const std::string word : {"alpha", "delta", "only10000", "only10299"}) {
    EXPECT_FALSE(postingsOf(copy, word).empty()) << word;
  }
}

// A page of more different words than memory holds goes to the spill files in parts, each
// word's hits of the page in several records: the index is the same.
TEST(WordIndex, WritesThePagesSpilledInPartsAsWhole) {
  const auto filesOf = [](std::size_t pageWordsHeld) {
    ScopedWorkDir workDir;
    MemorySink sink;
    WordIndex index(sink, "spill", "");
    index.setPageWordsHeld(pageWordsHeld);
    index.setPieceSizes(64, 512);
    std::vector<TestLine> lines;
    for (std::uint32_t line = 1; line <= 40; ++line) {
      lines.push_back(
          {"big", line, "word" + std::to_string(line) + " common again and again", line == 1});
    }
    for (std::uint32_t line = 1; line <= 40; ++line) {
      lines.push_back({"small", line, "common small" + std::to_string(line % 3)});
    }
    addPages(index, lines);
    EXPECT_TRUE(index.finish(std::nullopt));
    return sink.files;
  };
  auto whole = filesOf(1000);
  for (const std::size_t held : {1, 2, 7}) {
    auto parts = filesOf(held);
    EXPECT_EQ(parts, whole) << held;
  }
  // The hits of all records of a page are one posting, with every place; the word page
  // leads to its first line.
  const auto common = postingsOf(whole, "common");
  ASSERT_EQ(common.size(), 2u);
  EXPECT_NE(whole["i_-1.htm"].find(R"(<p id="common"><a href="page_big.htm#L1">)"),
            std::string::npos);
  EXPECT_EQ(common[0].places.size(), 16u);  // the first 16 of 40
  EXPECT_EQ(common[0].places[1], 6u);
}

// Beyond the words there is room for, new words are left out and counted; the words
// already held still count in every page.
TEST(WordIndex, LeavesOutNewWordsBeyondTheMost) {
  ScopedWorkDir workDir;
  MemorySink sink;
  WordIndex index(sink, "spill", "");
  index.setMostWords(3);
  addPages(index, {{"a", 1, "alpha beta alpha"}, {"b", 1, "gamma delta beta Alpha epsilon"}});
  ASSERT_TRUE(index.finish(std::nullopt));
  const auto entries = entriesOf(index);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "alpha");
  EXPECT_EQ(entries[0].occurrences, 3u);
  EXPECT_EQ(entries[1].key, "beta");
  EXPECT_EQ(entries[1].pages, 2u);
  EXPECT_EQ(entries[2].key, "gamma");
  EXPECT_EQ(index.wordsLeftOut(), 2u);
  EXPECT_EQ(postingsOf(sink.files, "alpha").size(), 2u);
}

TEST(WordIndex, StopsAtTheFirstFileThatCannotBeWritten) {
  ScopedWorkDir workDir;
  MemorySink sink;
  sink.failFrom_ = 2;
  WordIndex index(sink, "spill", "");
  addPages(index, {{"a", 1, "apple pear"}, {"b", 1, "plum"}});
  EXPECT_FALSE(index.finish(std::nullopt));
  EXPECT_FALSE(index.healthy());
}

TEST(IndexPages, GroupsLettersByTheFoldedFirstLetter) {
  const std::vector<IndexEntry> words = {
      {"apple", "apple", 3, "apple", 1, ""},
      {"čaša", "casa", 4, "casa", 2, ""},
      {"Ćao", "cao", 1, "cao", 1, ""},
      {"pear", "pear", 2, "pear", 1, ""},
  };
  const auto wordAt = [&words](std::size_t rank) { return words[rank]; };
  MemorySink onePage;
  ASSERT_TRUE(writeIndexPages(onePage, words.size(), wordAt, 2, ""));
  ASSERT_EQ(onePage.files.size(), 2u);
  const std::string& index = onePage.files["index.htm"];
  EXPECT_NE(index.find("<a href=\"i_apple.htm\">apple</a> 3<br>"), std::string::npos);
  EXPECT_NE(index.find("<script src=\"search/search.js\"></script>"), std::string::npos);
  EXPECT_TRUE(onePage.files.contains("search/search.js"));

  MemorySink split;
  ASSERT_TRUE(writeIndexPages(split, words.size(), wordAt, 2, "", 2));
  std::vector<std::string> names;
  for (const auto& [name, content] : split.files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"index.htm", "index_a.htm", "index_c.htm",
                                             "index_p.htm", "search/search.js"}));
  EXPECT_NE(split.files["index.htm"].find("<a href=\"index_c.htm\">c</a> 2<br>"),
            std::string::npos);
  const std::string& letterC = split.files["index_c.htm"];
  EXPECT_NE(letterC.find("<p>2 words</p>"), std::string::npos);
  EXPECT_LT(letterC.find("<a href=\"i_casa.htm\">čaša</a> 4"),
            letterC.find("<a href=\"i_cao.htm\">Ćao</a> 1"));

  // Words on shared word pages: a letter page lists those pages by their first and last
  // words.
  const std::vector<IndexEntry> shared = {
      {"apple", "apple", 3, "apple", 1, "i_-1.htm#apple", 1},
      {"čaša", "casa", 4, "casa", 2, "i_-1.htm#casa", 1},
      {"Ćao", "cao", 1, "cao", 1, "i_-2.htm#cao", 2},
      {"cup", "cup", 1, "cup", 1, "i_-2.htm#cup", 2},
      {"pear", "pear", 2, "pear", 1, "i_-2.htm#pear", 2},
  };
  MemorySink pages;
  ASSERT_TRUE(writeIndexPages(
      pages, shared.size(), [&shared](std::size_t rank) { return shared[rank]; }, 2, "", 2));
  const std::string& sharedC = pages.files["index_c.htm"];
  EXPECT_NE(sharedC.find("<p>3 words</p>\r\n<p class=\"words\">\r\n"
                         "<a href=\"i_-1.htm#casa\">čaša</a><br>\r\n"
                         "<a href=\"i_-2.htm#cao\">Ćao</a> \u2026 cup<br>\r\n</p>"),
            std::string::npos)
      << sharedC;
  EXPECT_NE(pages.files["index_p.htm"].find("<a href=\"i_-2.htm#pear\">pear</a><br>"),
            std::string::npos);

  MemorySink empty;
  ASSERT_TRUE(writeIndexPages(empty, 0, wordAt, 0, ""));
  ASSERT_EQ(empty.files.size(), 1u);
  EXPECT_NE(empty.files["index.htm"].find("No pages were found"), std::string::npos);

  MemorySink failing;
  failing.failFrom_ = 1;
  EXPECT_FALSE(writeIndexPages(failing, words.size(), wordAt, 2, "", 2));
}

}  // namespace
}  // namespace vorkal::wordmill
