#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/work_table_items.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

TEST(WorkTable, CellTextsSurviveAWriteAndARead) {
  const Row row = {"a, b",      "  leading", "trailing  ",
                   "",          " ",         "x,y,z",
                   "tab\there", "it's",      std::string(kItemLimit, 'q')};
  testing::ScopedWorkDir dir;
  const int columns = static_cast<int>(row.size());
  WorkTableWriter out("table.txt", columns);
  out.writeRow(row);
  out.writeItemPair(row[0], row[1]);  // two items on one line, as date rows are written
  out.writeEmptyItems(columns - 2);
  ASSERT_TRUE(out.commit());

  WorkTableReader in("table.txt");
  Row back;
  ASSERT_TRUE(in.readRow(back, static_cast<int>(row.size())));
  EXPECT_EQ(back, row);
  EXPECT_EQ(in.readItem(), row[0]);
  EXPECT_EQ(in.readItem(), row[1]);
  for (int i = 2; i < columns; ++i) EXPECT_EQ(in.readItem(), "");
  EXPECT_TRUE(in.atEnd());
}

// The item rules read one byte at a time from a string: the reader's reference.
class ReferenceItems {
 public:
  explicit ReferenceItems(std::string bytes) : bytes_(std::move(bytes)) {}
  bool atEnd() const { return next_ >= bytes_.size(); }
  std::size_t position() const { return next_; }
  std::string item() {
    std::string text;
    auto keep = [&](int c) {
      if (text.size() < kItemLimit) text.push_back(static_cast<char>(c));
    };
    while (peek() == ' ' || peek() == '\t') get();
    if (peek() == '"') {
      get();
      for (int c = get(); c != EOF && c != '"'; c = get()) keep(c);
      while (peek() == ' ' || peek() == '\t') get();
      if (peek() == ',' || peek() == '\n') {
        get();
      } else if (peek() == '\r') {
        get();
        if (peek() == '\n') get();
      }
      return text;
    }
    int c = get();
    for (; c != EOF && c != ',' && c != '\n' && c != '\r'; c = get()) keep(c);
    if (c == '\r' && peek() == '\n') get();
    return text;
  }

 private:
  int peek() const { return atEnd() ? EOF : static_cast<unsigned char>(bytes_[next_]); }
  int get() {
    const int c = peek();
    if (c != EOF) ++next_;
    return c;
  }
  std::string bytes_;
  std::size_t next_ = 0;
};

// Several megabytes of separators, quotes, blanks and long runs, so that items, blanks and
// line ends fall across the reader's buffer blocks in every way.
TEST(WorkTableReader, ReadsItemsAcrossBufferBlocksAsTheItemRulesSay) {
  testing::ScopedWorkDir dir;
  std::string bytes;
  std::uint32_t random = 12345;
  const char alphabet[] = {'"', ',', '\r', '\n', ' ', '\t', 'a', '\xE8'};
  while (bytes.size() < (3u << 20)) {
    random = random * 1103515245u + 12345u;
    const char c = alphabet[(random >> 16) % sizeof alphabet];
    // Now and then a run longer than an item may be.
    const std::size_t run = (random >> 8) % 97 == 0 ? kItemLimit + (random >> 20) % 9000 : 1;
    bytes.append(run, c);
  }
  testing::writeFile("table.txt", bytes);
  ReferenceItems want(bytes);
  WorkTableReader in("table.txt");
  std::string item;
  for (std::size_t count = 0; !want.atEnd(); ++count) {
    ASSERT_FALSE(in.atEnd()) << "item " << count;
    const std::string expected = want.item();
    if (count % 3 == 0) {
      in.skipItem();
    } else if (count % 3 == 1) {
      // Appended to a line, the item keeps its own limit.
      std::string line = "before;";
      ASSERT_TRUE(in.appendRow(line, 1, ';'));
      ASSERT_EQ(line, "before;" + expected) << "item " << count;
    } else {
      in.readItem(item);
      ASSERT_EQ(item, expected) << "item " << count;
    }
    ASSERT_EQ(in.position(), want.position()) << "item " << count;
  }
  EXPECT_TRUE(in.atEnd());
  // Going back to an offset reads the same item again.
  ReferenceItems again(bytes);
  for (int i = 0; i < 1000; ++i) again.item();
  const std::size_t offset = again.position();
  in.seek(offset);
  EXPECT_EQ(in.readItem(), again.item());
  EXPECT_EQ(in.position(), again.position());
}

}  // namespace
}  // namespace vorkal
