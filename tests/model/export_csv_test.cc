/*
 * Loads a table through the fixture, exports its work table to a path in the test's directory and
 * compares the bytes on disk with the expected ones. The first test pins down the text and the
 * line count of an export that succeeds. The others give a target that cannot be written and
 * expect a failure in the result, with whatever stood at the target left as it was.
 */
#include "model/export_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>

#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::FileSizeLimit;
using testing::fileText;
using testing::FlowFixture;
using testing::writeFile;

TEST(ExportCsv, WritesTheLoadedTableBack) {
  struct Case {
    const char* name;
    std::string table;
    std::string exported;
  };
  const std::string wellFormed =
      "Date;Task;Note\r\n2024.01.05  ; call, Ann ;\r\n;;x\r\n  ;  ;  \r\n";
  // In the regrouped case the last line has two fields, so the five fields a, b, c, d, e come back
  // as a;b then c;d then e and an empty cell that completes the row.
  const Case cases[] = {
      {"well-formed table byte for byte", wellFormed, wellFormed},
      {"one column", "Name\r\nAnn\r\n", "Name\r\nAnn\r\n"},
      {"quote saved as apostrophe", "a\"b;c\r\n", "a'b;c\r\n"},
      {"other line ends become CR LF", "a;b\rc;d\n", "a;b\r\nc;d\r\n"},
      {"regrouped by the last line", "a;b;c\r\nd;e\r\n", "a;b\r\nc;d\r\ne;\r\n"},
      {"empty table", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowFixture fixture;
    fixture.start("");
    fixture.loadTable(c.table);
    const int rows = ExportCsv(fixture.workTable(), "out.csv").lines;
    EXPECT_EQ(fileText("out.csv"), c.exported);
    // Each exported row ends in one LF, the last one too, so counting them gives the rows; the
    // empty table gives 0.
    EXPECT_EQ(rows, static_cast<int>(std::count(c.exported.begin(), c.exported.end(), '\n')));
  }
}

TEST(ExportCsv, TargetThatIsADirectoryIsLeftWhole) {
  FlowFixture fixture;
  fixture.start("x");
  fixture.loadTable("a;b\r\n");
  makeDirectory("out.csv");
  writeFile("out.csv/keep.txt", "kept");
  EXPECT_NE(ExportCsv(fixture.workTable(), "out.csv").failure, std::nullopt);
  EXPECT_EQ(fileText("out.csv/keep.txt"), "kept");
}

TEST(ExportCsv, TargetInAMissingDirectoryIsNotWritten) {
  FlowFixture fixture;
  fixture.start("x");
  fixture.loadTable("a;b\r\n");
  EXPECT_NE(ExportCsv(fixture.workTable(), "missing/out.csv").failure, std::nullopt);
  EXPECT_FALSE(fileExists("missing/out.csv"));
}

// Makes every file write beyond `bytes` fail, as on a full disk, while it lives.
TEST(ExportCsv, FullDiskLeavesTheOldTargetWhole) {
  SKIP_WITHOUT_FILE_SIZE_LIMIT();
  FlowFixture fixture;
  fixture.start("x");
  std::string table;
  // About 409,000 bytes in all, well over the 65,536 allowed below, so the export fails partway
  // through and not at its first byte.
  for (int i = 0; i < 20'000; ++i) table += "row " + std::to_string(i) + ";some text\r\n";
  fixture.loadTable(table);
  writeFile("out.csv", "old\r\n");
  ExportResult result;
  {
    // Set after the load and the old target are written, since the limit would hit those writes
    // too, and lifted at the end of the block.
    FileSizeLimit limit(64 * 1024);
    result = ExportCsv(fixture.workTable(), "out.csv");
  }
  EXPECT_NE(result.failure, std::nullopt);
  EXPECT_EQ(fileText("out.csv"), "old\r\n");
  for (const auto& name : listFiles(".")) {
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left behind";
  }
}

}  // namespace
}  // namespace vorkal
