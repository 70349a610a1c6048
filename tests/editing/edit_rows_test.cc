#include "editing/edit_rows.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::keys;
using testing::readWorkTable;

std::vector<Row> numberedTable(int rows) {
  std::vector<Row> table{{"Name", "Note"}};
  for (int i = 2; i <= rows; ++i) table.push_back({"r" + std::to_string(i), ""});
  return table;
}

std::vector<std::string> firstCells(const std::vector<Row>& rows) {
  std::vector<std::string> cells;
  for (const auto& row : rows) cells.push_back(row.front());
  return cells;
}

// A table of three ordinary rows, then a calendar whose marker is row 6, with a note row.
std::vector<Row> tableWithCalendar() {
  return {{"Date", "Day"},
          {"a", ""},
          {"b", ""},
          {"c", ""},
          {"", ""},
          {"Calendar 2024 (do not delete, do not copy, do not modify)", ""},
          {"", ""},
          {"2024.01.01  ", "Mon"},
          {"note for the first", ""},
          {"2024.01.02  ", "Tue"}};
}

// Any key after the notice, Enter to end the viewing, the typed answers, then "9" to leave
// the grid that opens after the operation; a key script (see keys()).
std::string viewThenAnswer(const std::string& answers) {
  return "x <enter> " + answers + " 9";
}

TEST(InsertRows, InsertsEmptyRowsUnderTheNamedRow) {
  FlowFixture fixture;
  fixture.openTable(numberedTable(5));
  Session& s = fixture.start(keys(viewThenAnswer("1<enter> 3<enter>")));
  InsertRows(s, fixture.workTable());
  EXPECT_EQ(firstCells(readWorkTable(2)),
            (std::vector<std::string>{"Name", "", "", "", "r2", "r3", "r4", "r5"}));
  EXPECT_EQ(s.state.rowCount, 8);
  EXPECT_EQ(s.state.cursorRow, 1);
  EXPECT_EQ(s.state.editMode, EditMode::browse);
}

TEST(InsertRows, BeyondTheTableAppendsAndOpensOnTheFormerLastRow) {
  FlowFixture fixture;
  fixture.openTable(numberedTable(5));
  Session& s = fixture.start(keys(viewThenAnswer("99<enter> 2<enter>")));
  InsertRows(s, fixture.workTable());
  EXPECT_EQ(firstCells(readWorkTable(2)),
            (std::vector<std::string>{"Name", "r2", "r3", "r4", "r5", "", ""}));
  EXPECT_EQ(s.state.savedRow, 5);
  EXPECT_EQ(s.state.cursorRow, 5);
}

// Regression: a row number at the top of the integer range overflowed when the rows were
// placed under it.
TEST(InsertRows, HugeRowNumbersAppendWithoutOverflow) {
  for (const std::string line : {"2147483647", "99999999999"}) {
    SCOPED_TRACE(line);
    FlowFixture fixture;
    fixture.openTable(numberedTable(3));
    Session& s = fixture.start(keys(viewThenAnswer(line + "<enter> 1<enter>")));
    InsertRows(s, fixture.workTable());
    EXPECT_EQ(firstCells(readWorkTable(2)), (std::vector<std::string>{"Name", "r2", "r3", ""}));
    EXPECT_EQ(s.state.rowCount, 4);
    EXPECT_EQ(s.state.cursorRow, 3);
  }
}

// Regression: a huge count kept writing after the disk was full, and reported it only
// minutes later.
TEST(InsertRows, AHugeCountStopsAtTheFullDiskAndChangesNothing) {
  SKIP_WITHOUT_FILE_SIZE_LIMIT();
  FlowFixture fixture;
  fixture.openTable(numberedTable(3));
  const std::string before = fileText("wrk_01.txt");
  // A count that the free space allows (so it is not refused beforehand) but the 1 MB
  // "disk" does not.
  const auto free = freeDiskSpace(".");
  if (!free || *free < (100u << 20)) GTEST_SKIP() << "too little free space";
  Session& s = fixture.start(keys(viewThenAnswer("1<enter> 1000000<enter> x")));
  {
    const testing::FileSizeLimit fullDisk(1 << 20);
    InsertRows(s, fixture.workTable());
  }
  EXPECT_EQ(fileText("wrk_01.txt"), before);
  EXPECT_TRUE(fixture.transcript().contains("The file could not be written"));
  EXPECT_EQ(fixture.workTable().rowCount(), 3);
}

TEST(InsertRows, EmptyRowsThatFitBesideANewVersionOfTheTable) {
  const struct {
    std::uint64_t free, table;
    int columns;
    std::uint64_t rows;
  } cases[] = {
      {1000, 200, 2, 100},  // 8 bytes a row
      {1007, 200, 2, 100}, {200, 200, 2, 0}, {100, 200, 2, 0}, {1000, 0, 0, 250},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(emptyRowsThatFit(c.free, c.table, c.columns), c.rows)
        << c.free << " " << c.table << " " << c.columns;
  }
}

// Regression: a mistyped count wrote until the disk was full.
TEST(InsertRows, ACountBeyondTheFreeSpaceIsRefusedBeforeWriting) {
  FlowFixture fixture;
  // 500 columns: the most rows a table can number would take some terabytes.
  std::vector<Row> rows{Row(500, "n"), Row(500, "v")};
  fixture.openTable(rows);
  const std::string before = fileText("wrk_01.txt");
  const auto free = freeDiskSpace(".");
  ASSERT_TRUE(free);
  if (*free / 2000 > 2'000'000'000u) GTEST_SKIP() << "the disk has room for the rows";
  Session& s = fixture.start(keys(viewThenAnswer("1<enter> 99999999999<enter> x")));
  InsertRows(s, fixture.workTable());
  EXPECT_EQ(fileText("wrk_01.txt"), before);
  EXPECT_TRUE(fixture.transcript().contains(" rows do not fit on the disk: at most "));
  EXPECT_TRUE(fixture.transcript().contains("Nothing was changed."));
  EXPECT_EQ(fixture.workTable().rowCount(), 2);
}

TEST(InsertRows, ZeroOrNoCountChangesNothing) {
  struct Case {
    std::string answers;
    int savedRow;
  };
  for (const Case& c : {Case{"0<enter>", 0}, Case{"-2<enter>", -2}, Case{"3<enter> 0<enter>", 3},
                        Case{"3<enter> x<enter>", 3}}) {
    SCOPED_TRACE(c.answers);
    FlowFixture fixture;
    fixture.openTable(numberedTable(5));
    Session& s = fixture.start(keys("x <enter> " + c.answers));
    InsertRows(s, fixture.workTable());
    EXPECT_EQ(readWorkTable(2).size(), 5u);
    EXPECT_EQ(s.state.savedRow, c.savedRow);
  }
}

TEST(InsertRows, InsideTheCalendarIsAllowed) {
  FlowFixture fixture;
  fixture.openTable(tableWithCalendar());
  Session& s = fixture.start(keys(viewThenAnswer("8<enter> 1<enter>")));
  InsertRows(s, fixture.workTable());
  const auto rows = readWorkTable(2);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[7].front(), "2024.01.01  ");
  EXPECT_EQ(rows[8].front(), "");
}

TEST(DeleteRows, DeletesTheRangeAfterABackup) {
  struct Case {
    std::string answers;
    std::vector<std::string> left;
    int cursorRow;
  };
  const Case cases[] = {
      {"2<enter> 2<enter>", {"Name", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10"}, 2},
      // The end reaches the new row count.
      {"5<enter> 7<enter>", {"Name", "r2", "r3", "r4", "r8", "r9", "r10"}, 7},
      {"8<enter> 99<enter>", {"Name", "r2", "r3", "r4", "r5", "r6", "r7"}, 7},
      {"50<enter> 60<enter>", {"Name", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    FlowFixture fixture;
    fixture.openTable(numberedTable(10));
    Session& s = fixture.start(keys(viewThenAnswer(c.answers)));
    DeleteRows(s, fixture.workTable());
    EXPECT_EQ(firstCells(readWorkTable(2)), c.left);
    EXPECT_EQ(s.state.rowCount, static_cast<int>(c.left.size()));
    EXPECT_EQ(s.state.cursorRow, c.cursorRow);
    EXPECT_EQ(s.state.archiveName, "f_2024_03_15_09_05_07.csv");
    EXPECT_EQ(fileText("f_2024_03_15_09_05_07.csv").substr(0, 18), "Name;Note\r\nr2;\r\nr3");
    EXPECT_TRUE(
        fixture.transcript().contains("backup/archive to ==== f_2024_03_15_09_05_07.csv ===="));
  }
}

TEST(DeleteRows, BadRangesCancelAfterTheBackup) {
  for (const std::string answers :
       {"1<enter> 3<enter>", "4<enter> 3<enter>", "<enter> <enter>", "0<enter> 5<enter>"}) {
    SCOPED_TRACE(answers);
    FlowFixture fixture;
    fixture.openTable(numberedTable(6));
    Session& s = fixture.start(keys("x <enter> " + answers));
    DeleteRows(s, fixture.workTable());
    EXPECT_EQ(readWorkTable(2).size(), 6u);
    EXPECT_FALSE(fileText("f_2024_03_15_09_05_07.csv").empty());
  }
}

// Regression: "2 to 2" was held to the last row, row 1, and deleted the column names.
TEST(DeleteRows, ATableOfColumnNamesAloneKeepsThem) {
  FlowFixture fixture;
  fixture.openTable({{"Name", "Note"}});
  Session& s = fixture.start(keys("x <enter> 2<enter> 2<enter>"));
  DeleteRows(s, fixture.workTable());
  EXPECT_EQ(readWorkTable(2), (std::vector<Row>{{"Name", "Note"}}));
  EXPECT_EQ(fileText("f_2024_03_15_09_05_07.csv"), "Name;Note\r\n");  // the backup
}

TEST(DeleteRows, CalendarDateAndMarkerRowsAreRefused) {
  struct Case {
    std::string answers;
    bool refused;
  };
  const Case cases[] = {
      {"4<enter> 6<enter>", true},   // covers the marker row
      {"8<enter> 8<enter>", true},   // a date row
      {"3<enter> 5<enter>", false},  // ordinary rows and the separator before the marker
      {"7<enter> 7<enter>", false},  // the empty row after the marker
      {"9<enter> 9<enter>", false},  // a note row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    FlowFixture fixture;
    fixture.openTable(tableWithCalendar());
    Session& s = fixture.start(keys(viewThenAnswer(c.answers) + " x"));
    DeleteRows(s, fixture.workTable());
    const bool shown = static_cast<bool>(
        fixture.transcript().contains("The area of deleted records is inside the calendar!"));
    EXPECT_EQ(shown, c.refused);
    EXPECT_EQ(readWorkTable(2).size() == tableWithCalendar().size(), c.refused);
  }
}

}  // namespace
}  // namespace vorkal
