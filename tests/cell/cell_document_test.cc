/*
 * Checks how a cell's text turns into document lines and back, in memory and through a file. In a
 * cell two blanks end a line; in a file CR LF, LF or a lone CR does. The tests take each direction
 * alone, then send a cell out to a file and in again, which can return different bytes. The file
 * tests use relative names, each under its own ScopedWorkDir.
 */
#include "cell/cell_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vorkal {
namespace {

using Lines = std::vector<std::string>;
using testing::fileText;
using testing::ScopedWorkDir;
using testing::writeFile;

TEST(CellDocument, CellTextBecomesLines) {
  struct Case {
    std::string cell;
    Lines lines;
  };
  // Pieces are cut at two blanks and trimmed of blanks but not of tabs: the third blank of "a   b"
  // goes, while "c\t " keeps its tab. An empty piece between two texts vanishes, but an empty cell
  // or an empty piece at the front becomes a line of two blanks.
  const std::vector<Case> cases = {
      {"", {"  "}},
      {" a ", {"a"}},
      {"a  b", {"a", "b"}},
      {"a   b", {"a", "b"}},
      {"a    b", {"a", "b"}},
      {"a  b  c", {"a", "b", "c"}},
      {"  a", {"  ", "a"}},
      {"a  ", {"a", "  "}},
      {"a  b  ", {"a", "b"}},
      {"   ", {"  ", "  "}},
      {" a b  c\t ", {"a b", "c\t"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cell \"" + c.cell + "\"");
    EXPECT_EQ(cellDocumentLines(c.cell), c.lines);
  }
}

TEST(CellDocument, LinesBecomeCellText) {
  struct Case {
    Lines lines;
    std::string cell;
  };
  // Each line is trimmed of blanks and closed with two, the last one too, so {"a", "", "b"} gives
  // "a", four blanks, "b" and two blanks.
  const std::vector<Case> cases = {
      {{}, ""},
      {{"  "}, "  "},
      {{" "}, "  "},
      {{"a", "b"}, "a  b  "},
      {{"a", "", "b"}, "a    b  "},
      {{"  a ", "\tb"}, "a  \tb  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cell \"" + c.cell + "\"");
    EXPECT_EQ(encodeCellDocument(c.lines), c.cell);
  }
}

TEST(CellDocument, BlankLineInTheMiddleIsLostOnTheNextEdit) {
  const std::string cell = encodeCellDocument({"a", "", "b"});
  EXPECT_EQ(cellDocumentLines(cell), (Lines{"a", "b"}));
}

TEST(CellDocument, WritesLinesWithCrLf) {
  ScopedWorkDir dir;
  // Longer than the new content, so a write that did not truncate the file would leave a tail.
  writeFile("doc.txt", "old content that must go\r\n");
  ASSERT_TRUE(writeCellDocument("a  b", "doc.txt"));
  EXPECT_EQ(fileText("doc.txt"), "a\r\nb\r\n");
  ASSERT_TRUE(writeCellDocument("", "empty.txt"));
  EXPECT_EQ(fileText("empty.txt"), "  \r\n");
}

TEST(CellDocument, WriteFailureIsReported) {
  ScopedWorkDir dir;
  EXPECT_FALSE(writeCellDocument("a", "no such dir/doc.txt"));
}

TEST(CellDocument, ReadsFileAsCellText) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string cell;
  };
  const std::vector<Case> cases = {
      {"CR LF", "a\r\nb\r\n", "a  b  "},
      {"LF, no final line end", "a\nb", "a  b  "},
      {"lone CR", "a\rb\r", "a  b  "},
      {"empty file", "", ""},
      {"one empty line", "\r\n", "  "},
      {"trimmed, blank line kept", " a \r\n\r\nb", "a    b  "},
      {"byte-order mark dropped", "\xEF\xBB\xBF a\r\n", "a  "},
      {"only a byte-order mark", "\xEF\xBB\xBF", ""},
      {"byte-order mark and a line end", "\xEF\xBB\xBF\r\n", "  "},
      {"mark not at the start stays", "x\r\n\xEF\xBB\xBFy", "x  \xEF\xBB\xBFy  "},
  };
  ScopedWorkDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("doc.txt", c.bytes);
    EXPECT_EQ(readCellDocument("doc.txt"), c.cell);
  }
}

TEST(CellDocument, TextSplitsIntoLinesAsItsFileReadsBack) {
  // "\n\r" is two line ends, hence the empty line between "a" and "b", while "\r\n" is one. A
  // final line end opens no further line.
  const std::pair<std::string, Lines> cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\r\n", {""}},
      {"\xEF\xBB\xBFx\r\n\xEF\xBB\xBFy", {"x", "\xEF\xBB\xBFy"}},
  };
  ScopedWorkDir dir;
  for (const auto& [text, lines] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(documentLinesOf(text), lines);
    // Binary mode keeps the C library from translating line ends, so the file holds exactly the
    // bytes of `text`.
    std::FILE* file = std::fopen("doc.txt", "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    EXPECT_EQ(readDocumentLines("doc.txt"), lines);
  }
}

TEST(CellDocument, MissingFileReadsAsEmpty) {
  ScopedWorkDir dir;
  EXPECT_EQ(readCellDocument("missing.txt"), "");
}

TEST(CellDocument, CellComesBackThroughFileUnchangedOrNormalised) {
  struct Case {
    std::string cell;
    std::string stored;
  };
  // An empty cell is written as a line of two blanks; reading trims it and closes it with two, so
  // it is stored as "  ".
  const std::vector<Case> cases = {
      {"", "  "},
      {"a  b  ", "a  b  "},
      {"a    b", "a  b  "},
      {"  a", "  a  "},
  };
  ScopedWorkDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE("cell \"" + c.cell + "\"");
    ASSERT_TRUE(writeCellDocument(c.cell, "doc.txt"));
    EXPECT_EQ(readCellDocument("doc.txt"), c.stored);
  }
}

}  // namespace
}  // namespace vorkal
