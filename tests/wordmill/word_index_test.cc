// Collecting words into word pages, and the index over them.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "wordmill/index_pages.h"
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

/// The section of a word on a shared word page.
std::string section(const std::string& page, const std::string& name) {
  const auto begin = page.find("<section id=\"" + name + "\">");
  if (begin == std::string::npos) return {};
  return page.substr(begin, page.find("</section>", begin) - begin);
}

/// Where the word page's entries link to, in order.
std::vector<std::string> entryLinks(const std::string& page) {
  std::vector<std::string> links;
  const std::regex entry("<li><a href=\"([^\"]+)\">");
  for (std::sregex_iterator it(page.begin(), page.end(), entry), end; it != end; ++it) {
    links.push_back((*it)[1].str());
  }
  return links;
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
  // Words in few pages share word pages, each word in a section of its own.
  const std::string apple = section(sink.files["i_-1.htm"], "apple");
  // b: once, but in the title, which weighs 4; c: 4 times; a: twice. Ties keep the page order.
  EXPECT_EQ(entryLinks(apple),
            (std::vector<std::string>{"page_b.htm#L4", "page_c.htm#L4", "page_a.htm#L4"}));
  // Each entry shows the first line that holds the word, which its link jumps to.
  EXPECT_NE(apple.find("<li><a href=\"page_c.htm#L4\"><b>Title of c</b></a> (row 2), 4x: "
                       "<b>Apple</b> apple APPLE</li>"),
            std::string::npos)
      << apple;
  EXPECT_NE(apple.find("7 occurrences in 3 pages"), std::string::npos);
  // The web-search links of all words share a search page, named by its first word.
  EXPECT_NE(apple.find("<a href=\"s_apple.htm#apple\">search the site</a>"), std::string::npos);
  EXPECT_NE(sink.files["s_apple.htm"].find("<section id=\"plum\"><h2>plum</h2>"),
            std::string::npos);
  EXPECT_NE(sink.files["s_apple.htm"].find("<a href=\"i_-1.htm#plum\">where the word stands</a>"),
            std::string::npos);
  // The search box's files: the words of a beginning (with their stems other than
  // themselves), the postings (page, score, line, the line's piece and the word's places as
  // steps), the pages.
  EXPECT_NE(
      sink.files["search/w_ap.js"].find(R"(["apple","apple",7,3,"i_-1.htm#apple","p0","appl"])"),
      std::string::npos)
      << sink.files["search/w_ap.js"];
  EXPECT_NE(
      sink.files["search/p0.js"].find(
          R"(wordmill.postings("apple",[[1,244,4,"plum apple","1"],[2,219,4,"Apple apple APPLE",)"
          R"("0,1,1,1"],[0,175,4,"apple pear apple","0,2"])"),
      std::string::npos)
      << sink.files["search/p0.js"];
  EXPECT_NE(sink.files["search/g0.js"].find(R"(["page_b.htm","Title of b",2])"), std::string::npos);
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

TEST(WordIndex, SplitsLongWordPagesIntoLinkedParts) {
  ScopedWorkDir workDir;
  MemorySink sink;
  WordIndex index(sink, "spill", "");
  std::vector<TestLine> lines;
  std::vector<std::string> names;
  for (std::size_t page = 0; page < 2 * kEntriesPerWordPage + 1; ++page) {
    names.push_back("p" + std::to_string(1000 + page));
  }
  for (const auto& name : names) lines.push_back({name.c_str(), 1, "word"});
  addPages(index, lines);
  ASSERT_TRUE(index.finish(std::nullopt));
  EXPECT_EQ(entryLinks(sink.files["i_word.htm"]).size(), kEntriesPerWordPage);
  EXPECT_EQ(entryLinks(sink.files["i_word_p3.htm"]),
            (std::vector<std::string>{"page_p1200.htm#L1"}));
  const std::string& middle = sink.files["i_word_p2.htm"];
  EXPECT_NE(middle.find("<a rel=\"prev\" href=\"i_word.htm\">previous</a> page 2 of 3 "
                        "<a rel=\"next\" href=\"i_word_p3.htm\">next</a>"),
            std::string::npos);
  EXPECT_NE(middle.find("<ol start=\"101\">"), std::string::npos);
}

/// The files of an index of `pages` pages that all hold a few common words, some more often
/// or in the title, written with the given sort budget and piece size.
std::map<std::string, std::string> commonWordFiles(std::size_t pages, std::size_t sortBudget,
                                                   std::size_t scriptPiece) {
  ScopedWorkDir workDir;
  MemorySink sink;
  WordIndex index(sink, "spill", "");
  index.setPieceSizes(sortBudget, scriptPiece);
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
  // Enough pages for the search postings to fill more than one file.
  const std::size_t pages = 1500;
  const auto whole = commonWordFiles(pages, std::size_t{1} << 30, std::size_t{1} << 30);
  ASSERT_TRUE(whole.contains("search/p1.js"));
  ASSERT_TRUE(whole.contains("i_alpha_p15.htm"));
  // Ranked by occurrences against the page's length, one in the title counting four, then
  // by page: the short pages with the word in the title first, the long ones without last.
  const auto first = entryLinks(whole.at("i_alpha.htm"));
  ASSERT_EQ(first.size(), kEntriesPerWordPage);
  EXPECT_EQ(first[0], "page_10000.htm#L1");
  EXPECT_EQ(first[1], "page_10028.htm#L1");
  EXPECT_EQ(entryLinks(whole.at("i_alpha_p15.htm")).back(), "page_11499.htm#L1");
  // Sorted in runs of one record, of a few, of many, and merged.
  for (const auto& [sortBudget, scriptPiece] :
       std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {300, 5}, {20000, 4096}}) {
    const auto pieces = commonWordFiles(pages, sortBudget, scriptPiece);
    EXPECT_EQ(pieces.size(), whole.size()) << sortBudget;
    for (const auto& [name, content] : whole) {
      EXPECT_TRUE(pieces.contains(name) && pieces.at(name) == content)
          << name << " differs with a sort budget of " << sortBudget << " and pieces of "
          << scriptPiece;
    }
  }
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
