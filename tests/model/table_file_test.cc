#include "model/table_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/work_table_items.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

using testing::ScopedWorkDir;
using testing::writeFile;
using Lines = std::vector<std::vector<std::string>>;

// Every field the reader gives, with all it says of it.
std::vector<std::string> describeFields(const std::string& path, bool wholeBlocks,
                                        std::size_t bufferSize) {
  std::vector<std::string> fields;
  const auto describe = [&](const TableField& field) {
    EXPECT_EQ(field.quoted, field.text.find('"') != std::string_view::npos) << field.text;
    fields.push_back(std::to_string(field.line) + ":" + std::to_string(field.field) +
                     (field.endsLine ? " end " : " ") + std::string(field.text));
  };
  TableFileReader in(path, 0, bufferSize);
  if (wholeBlocks) {
    in.forEachField(describe);
  } else {
    for (TableField field; in.next(field);) describe(field);
  }
  return fields;
}

// Reads the file back as lines of fields, checking the numbering on the way, and that the
// field by field reading and the whole-block one agree.
Lines readFields(const std::string& path, std::size_t bufferSize = ByteReader::kDefaultBuffer) {
  EXPECT_EQ(describeFields(path, true, bufferSize), describeFields(path, false, bufferSize));
  TableFileReader in(path, 0, bufferSize);
  Lines lines;
  TableField field;
  bool lineEnded = true;
  while (in.next(field)) {
    if (lineEnded) lines.emplace_back();
    EXPECT_EQ(field.line, static_cast<int>(lines.size()));
    EXPECT_EQ(field.field, static_cast<int>(lines.back().size()) + 1);
    lines.back().emplace_back(field.text);
    lineEnded = field.endsLine;
  }
  EXPECT_TRUE(lineEnded) << "the last field must end its line";
  return lines;
}

TEST(TableFileReader, SplitsLinesAndFields) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"CR LF lines", "a;b\r\nc;d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"no final line end", "a;b\r\nc;d", {{"a", "b"}, {"c", "d"}}},
      {"final empty line", "a\r\n\r\n", {{"a"}, {""}}},
      {"only a line end", "\r\n", {{""}}},
      {"trailing separator", "a;\r\n;", {{"a", ""}, {"", ""}}},
      {"lone CR and lone LF", "a\rb\nc\r\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
      {"LF then CR is two ends", "a\n\rb", {{"a"}, {""}, {"b"}}},
      {"quotes are plain bytes", "\"x;y\";z", {{"\"x", "y\"", "z"}}},
      {"spaces and commas kept", " a, b ;  ", {{" a, b ", "  "}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedWorkDir dir;
    writeFile("t.csv", c.bytes);
    EXPECT_EQ(readFields("t.csv"), c.lines);
  }
}

TEST(TableFileReader, CutsLongFieldWithoutShiftingTheNextOnes) {
  ScopedWorkDir dir;
  // A quote beyond the limit is cut away with the rest.
  writeFile("t.csv", std::string(kItemLimit + 900, 'x') + "\";b\r\nc");
  const Lines expected = {{std::string(kItemLimit, 'x'), "b"}, {"c"}};
  EXPECT_EQ(readFields("t.csv"), expected);
}

TEST(TableFileReader, CutsBetweenTheCharactersOfTheCodePage) {
  // Lead bytes at the last places an item keeps: GB18030 has characters of two and of four
  // bytes, UTF-8 of two to four.
  const std::string gb2 = std::string(kItemLimit - 1, 'x') + "\xB0\xA1";
  const std::string gb4 = std::string(kItemLimit - 2, 'x') + "\x81\x30\x81\x30";
  const std::string utf8 = std::string(kItemLimit - 2, 'x') + "\xE2\x82\xAC";
  struct Case {
    const char* name;
    std::string field;
    int codePage;
    std::size_t kept;
  };
  const Case cases[] = {
      {"two-byte GB18030", gb2, 54936, kItemLimit - 1},
      {"four-byte GB18030", gb4, 54936, kItemLimit - 2},
      {"UTF-8", utf8, 65001, kItemLimit - 2},
      {"single-byte code page", gb2, 1250, kItemLimit},
      {"a two-byte character that fits", std::string(kItemLimit - 2, 'x') + "\xB0\xA1y", 54936,
       kItemLimit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedWorkDir dir;
    // Once in the middle of the reader's block, once across the end of it.
    for (const std::size_t before : {std::size_t{0}, ByteReader::kDefaultBuffer - 100}) {
      writeFile("t.csv", std::string(before, ';') + c.field + ";b\r\n");
      TableFileReader in("t.csv", c.codePage);
      std::vector<std::pair<std::string, bool>> fields;
      in.forEachField([&](const TableField& field) {
        if (!field.text.empty()) fields.emplace_back(field.text, field.cut);
      });
      ASSERT_EQ(fields.size(), 2u);
      EXPECT_EQ(fields[0].first, c.field.substr(0, c.kept));
      EXPECT_TRUE(fields[0].second);
      EXPECT_EQ(fields[1], std::make_pair(std::string("b"), false));
    }
  }
}

// Lines and fields that fall across the reader's buffer blocks in every way: each case is
// read through buffers of 3 to 9 bytes, so every field, separator and CR LF pair lies across
// two blocks in some reading.
TEST(TableFileReader, SplitsFieldsAcrossBufferBlocks) {
  ScopedWorkDir dir;
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"ab;cd\r\nef;gh\r\n", {{"ab", "cd"}, {"ef", "gh"}}},
      {"a;b;c;d;e;f;g;h;i\r\n", {{"a", "b", "c", "d", "e", "f", "g", "h", "i"}}},
      {"longer than a block;x\r\n", {{"longer than a block", "x"}}},
      {"\"q\" a\";\"\r\n\"\";", {{"\"q\" a\"", "\""}, {"\"\"", ""}}},
      {";;\r\n;\n\r;", {{"", "", ""}, {"", ""}, {""}, {"", ""}}},
      {"a\rb\nc\r\nd\r\r\ne", {{"a"}, {"b"}, {"c"}, {"d"}, {""}, {"e"}}},
      {"\r\n\r\n\r\n", {{""}, {""}, {""}}},
      {"no line end;at all", {{"no line end", "at all"}}},
      {"ends in a separator;", {{"ends in a separator", ""}}},
      {"\xEF\xBB\xBF"
       "Date;Day\r\n",
       {{"Date", "Day"}}},
  };
  for (const auto& c : cases) {
    writeFile("t.csv", c.bytes);
    for (std::size_t buffer = 3; buffer <= 9; ++buffer) {
      SCOPED_TRACE(::testing::PrintToString(c.bytes) + " in blocks of " + std::to_string(buffer));
      EXPECT_EQ(readFields("t.csv", buffer), c.lines);
    }
  }
}

TEST(TableFileReader, MissingFileHasNoFields) {
  ScopedWorkDir dir;
  TableFileReader in("missing.csv");
  TableField field;
  EXPECT_FALSE(in.isOpen());
  EXPECT_FALSE(in.next(field));
}

}  // namespace
}  // namespace vorkal
