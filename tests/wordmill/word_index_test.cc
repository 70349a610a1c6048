// Collecting words into word pages, and the index over them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "wordmill/index_pages.h"
#include "wordmill/word_index.h"

namespace vorkal::wordmill {
namespace {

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

/// Adds the words of a few lines of two pages, as the page reader does.
void addPages(WordIndex& index) {
  const struct {
    std::uint32_t page;
    const char* pageName;
    std::uint32_t line;
    std::string text;
  } lines[] = {
      {0, "f_00002", 1, "apple pear apple"},
      {0, "f_00002", 3, "pear"},
      {1, "f_00003", 2, "plum apple"},
      {1, "f_00003", 5, "pear plum"},
  };
  for (const auto& line : lines) {
    std::size_t at = 0;
    while (at < line.text.size()) {
      const auto end = std::min(line.text.find(' ', at), line.text.size());
      index.add(line.text.substr(at, end - at),
                {line.page, line.pageName, line.line, "Notes", line.text, {at, end}});
      at = end + 1;
    }
  }
}

TEST(WordIndex, WordPagesNameEveryPageAndLineOnce) {
  MemorySink sink;
  WordIndex index(sink, "");
  addPages(index);
  const auto entries = index.finish(std::string("www.shop"));
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 3u);
  EXPECT_EQ((*entries)[0].word, "apple");
  EXPECT_EQ((*entries)[0].occurrences, 3u);
  EXPECT_EQ((*entries)[1].word, "pear");
  EXPECT_EQ((*entries)[2].word, "plum");
  const std::string& apple = sink.files["i_apple.htm"];
  const auto first = apple.find("page_f_00002.htm#L1");
  const auto second = apple.find("page_f_00003.htm#L2");
  EXPECT_NE(first, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_EQ(apple.find("page_f_00002.htm#L1", first + 1), std::string::npos) << apple;
  EXPECT_NE(apple.find("3 occurrences in 2 lines of 2 pages"), std::string::npos);
  EXPECT_TRUE(sink.files.contains("s_plum.htm"));
}

TEST(WordIndex, WritingInPiecesGivesTheSameFiles) {
  MemorySink whole;
  WordIndex wholeIndex(whole, "<p>ad</p>");
  addPages(wholeIndex);
  ASSERT_TRUE(wholeIndex.finish(std::nullopt));
  MemorySink pieces;
  WordIndex piecesIndex(pieces, "<p>ad</p>", 1);  // every place goes out at once
  addPages(piecesIndex);
  ASSERT_TRUE(piecesIndex.finish(std::nullopt));
  EXPECT_EQ(pieces.files, whole.files);
}

TEST(WordIndex, StopsAtTheFirstFileThatCannotBeWritten) {
  MemorySink sink;
  sink.failFrom_ = 2;
  WordIndex index(sink, "", 1);
  addPages(index);
  EXPECT_FALSE(index.healthy());
  EXPECT_FALSE(index.finish(std::nullopt));
}

TEST(IndexPages, SplitsByFirstLetterWhenLong) {
  const std::vector<IndexEntry> words = {
      {"apple", "apple", 3},
      {"avocado", "avocado", 1},
      {"pear", "pear", 2},
      {"ćao", "_0107ao", 4},
  };
  const auto onePage = indexPages(words, 2, "");
  ASSERT_EQ(onePage.size(), 1u);
  EXPECT_NE(onePage[0].content.find("<a href=\"i_apple.htm\">apple</a> 3<br>"), std::string::npos);

  const auto split = indexPages(words, 2, "", 2);
  std::vector<std::string> names;
  for (const auto& file : split) names.push_back(file.name);
  EXPECT_EQ(names, (std::vector<std::string>{"index.htm", "index_a.htm", "index_p.htm",
                                             "index__0107.htm"}));
  EXPECT_NE(split[0].content.find("<a href=\"index_a.htm\">a</a> 2<br>"), std::string::npos);
  EXPECT_NE(split[1].content.find("i_avocado.htm"), std::string::npos);
  EXPECT_EQ(split[1].content.find("i_pear.htm"), std::string::npos);
  EXPECT_NE(split[3].content.find("<a href=\"i__0107ao.htm\">ćao</a> 4"), std::string::npos);

  const auto empty = indexPages({}, 0, "");
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_NE(empty[0].content.find("No pages were found"), std::string::npos);
}

}  // namespace
}  // namespace vorkal::wordmill
