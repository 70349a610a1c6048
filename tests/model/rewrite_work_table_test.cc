/*
 * Runs a session's work table row by row through a callback that decides what is written, then
 * checks the table that takes its place. One test drops, edits and appends rows; the other makes
 * the write fail and expects the old table untouched.
 */
#include "model/rewrite_work_table.h"

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::FileSizeLimit;
using testing::fileText;
using testing::FlowFixture;
using testing::readWorkTable;

TEST(RewriteWorkTable, StreamsEveryRowThroughTheChangeAndReplacesTheWorkTable) {
  FlowFixture fixture;
  fixture.openTable({{"Name", "Note"}, {"a", "1"}, {"b", "2"}, {"c", "3"}});
  Session& s = fixture.start("");
  const int rowsRead = RewriteWorkTable(
      s,
      [](int number, Row& row, WorkTableWriter& out) {
        // A row is dropped by not writing it. Numbers count the rows as read, header included, so
        // row 3 below is still {"b", "2"} although row 2 was left out.
        if (number == 2) return;  // dropped
        if (number == 3) row[1] = "changed";
        out.writeRow(row);
      },
      [](int, WorkTableWriter& out) {
        out.writeRow({"end", ""});
      });
  EXPECT_EQ(rowsRead, 4);
  EXPECT_EQ(readWorkTable(2),
            (std::vector<Row>{{"Name", "Note"}, {"b", "changed"}, {"c", "3"}, {"end", ""}}));
  // The rewrite must leave both files with the same bytes, not just replace the first.
  EXPECT_EQ(fileText("wrk_03.txt"), fileText("wrk_01.txt"));
}

TEST(RewriteWorkTable, AFullDiskLeavesTheWorkTableWhole) {
  FlowFixture fixture;
  std::vector<Row> rows{{"Name", "Note"}};
  for (int i = 0; i < 50; ++i) rows.push_back({"row " + std::to_string(i), "text"});
  fixture.openTable(rows);
  const std::string before = fileText("wrk_01.txt");
  Session& s = fixture.start("x");
  int rowsRead = 0;
  {
    const FileSizeLimit fullDisk(before.size());  // the doubled table does not fit
    // No closing callback is given here: it is optional.
    rowsRead = RewriteWorkTable(s, [](int, Row& row, WorkTableWriter& out) {
      out.writeRow(row);
      out.writeRow(row);
    });
  }
  // Failure is told by -1 in place of a row count, with the reason printed on the console.
  EXPECT_EQ(rowsRead, -1);
  EXPECT_EQ(fileText("wrk_01.txt"), before);
  EXPECT_NE(fixture.console->transcript().find("The file could not be written: "),
            std::string::npos);
}

}  // namespace
}  // namespace vorkal
