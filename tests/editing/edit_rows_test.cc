#include "editing/edit_rows.h"

#include <gtest/gtest.h>

#include <functional>

#include "editing/calendar_flows.h"
#include "grid/grid_browser.h"
#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/flow_fixture.h"
#include "support/followed_flow.h"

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

TEST(InsertRows, PlacesEmptyRowsUnderTheNamedRowOrChangesNothing) {
  constexpr int kNoGrid = 0;  // nothing inserted: no grid opens and the cursor stays
  const std::vector<std::string> calendarFirstCells{
      "Date",
      "a",
      "b",
      "c",
      "",
      "Calendar 2024 (do not delete, do not copy, do not modify)",
      "",
      "2024.01.01  ",
      "",
      "note for the first",
      "2024.01.02  "};
  const std::vector<std::string> fiveRows{"Name", "r2", "r3", "r4", "r5"};
  const struct {
    const char* name;
    std::vector<Row> table;
    std::string answers;
    std::vector<std::string> firstCells;
    int savedRow, cursorRow;
  } cases[] = {
      {"under row 1: the grid opens on row 1",
       numberedTable(5),
       "1<enter> 3<enter>",
       {"Name", "", "", "", "r2", "r3", "r4", "r5"},
       1,
       1},
      {"beyond the table: appended, the grid on the former last row",
       numberedTable(5),
       "99<enter> 2<enter>",
       {"Name", "r2", "r3", "r4", "r5", "", ""},
       5,
       5},
      // Regression: a row number at the top of the integer range overflowed when the rows
      // were placed under it.
      {"the highest row number",
       numberedTable(3),
       "2147483647<enter> 1<enter>",
       {"Name", "r2", "r3", ""},
       3,
       3},
      {"a row number beyond the integers",
       numberedTable(3),
       "99999999999<enter> 1<enter>",
       {"Name", "r2", "r3", ""},
       3,
       3},
      {"inside the calendar, under a date row", tableWithCalendar(), "8<enter> 1<enter>",
       calendarFirstCells, 8, 8},
      {"row 0: no count asked", numberedTable(5), "0<enter>", fiveRows, 0, kNoGrid},
      {"a negative row", numberedTable(5), "-2<enter>", fiveRows, -2, kNoGrid},
      {"a count of 0", numberedTable(5), "3<enter> 0<enter>", fiveRows, 3, kNoGrid},
      {"a count that is no number", numberedTable(5), "3<enter> x<enter>", fiveRows, 3, kNoGrid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowFixture fixture;
    fixture.openTable(c.table);
    Session& s = fixture.start(keys(viewThenAnswer(c.answers)));
    testing::followed<InsertRows>(s, fixture.workTable());
    EXPECT_EQ(firstCells(readWorkTable(2)), c.firstCells);
    EXPECT_EQ(s.state.savedRow, c.savedRow);
    if (c.cursorRow == kNoGrid) continue;
    EXPECT_EQ(s.state.rowCount, static_cast<int>(c.firstCells.size()));
    EXPECT_EQ(s.state.cursorRow, c.cursorRow);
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
    testing::followed<InsertRows>(s, fixture.workTable());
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
  testing::followed<InsertRows>(s, fixture.workTable());
  EXPECT_EQ(fileText("wrk_01.txt"), before);
  EXPECT_TRUE(fixture.transcript().contains(" rows do not fit on the disk: at most "));
  EXPECT_TRUE(fixture.transcript().contains("Nothing was changed."));
  EXPECT_EQ(fixture.workTable().rowCount(), 2);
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
    testing::followed<DeleteRows>(s, fixture.workTable());
    EXPECT_EQ(firstCells(readWorkTable(2)), c.left);
    EXPECT_EQ(s.state.rowCount, static_cast<int>(c.left.size()));
    EXPECT_EQ(s.state.cursorRow, c.cursorRow);
    EXPECT_EQ(fileText("f_2024_03_15_09_05_07.csv").substr(0, 18), "Name;Note\r\nr2;\r\nr3");
    EXPECT_TRUE(
        fixture.transcript().contains("backup/archive to ==== f_2024_03_15_09_05_07.csv ===="));
  }
}

// The three row deletions share one flow: the grid's "d", the edit menu's deletion and the
// calendar-row deletion. Each entry runs a deletion whose answers follow the viewing (any
// key, then Enter to end the view-only grid); "9" ends the grid that may follow.
struct Deletion {
  const char* name;
  std::string (*script)(const std::string& answers);
  std::function<void(Session& s, WorkTable& table)> run;
  bool announcesBackup;
};
const Deletion kDeletions[] = {
    {"grid d", [](const std::string& answers) { return "d x <enter> " + answers + " 9"; },
     [](Session& s, WorkTable& table) {
       GridBrowser(s, table, GridMode::browse, s.state.cursorRow);
     },
     true},
    {"edit menu", viewThenAnswer, testing::followed<DeleteRows>, true},
    {"calendar rows", viewThenAnswer, testing::followed<DeleteCalendarRows>, false},
};

// Bad ranges cancel every deletion silently, after the backup.
TEST(DeleteRows, BadRangesCancelEveryDeletionAfterTheBackup) {
  const char* const badRanges[] = {"<enter> <enter>",    "1<enter> 3<enter>", "4<enter> 3<enter>",
                                   "3<enter> <enter>",   "0<enter> 5<enter>", "5<enter> 4<enter>",
                                   "-3<enter> 5<enter>", "2<enter> 0<enter>"};
  for (const Deletion& deletion : kDeletions) {
    for (const char* range : badRanges) {
      SCOPED_TRACE(std::string(deletion.name) + ": " + range);
      FlowFixture fixture;
      fixture.openTable(tableWithCalendar());
      fixture.state.cursorRow = fixture.state.savedRow = 3;
      Session& s = fixture.start(keys(deletion.script(range)));
      deletion.run(s, fixture.workTable());
      EXPECT_EQ(readWorkTable(2), tableWithCalendar());
      EXPECT_EQ(s.state.rowCount, 10);
      EXPECT_EQ(fileText("f_2024_03_15_09_05_07.csv").substr(0, 15), "Date;Day\r\na;\r\nb");
      EXPECT_EQ(fixture.transcript().count("backup/archive to ==== f_2024_03_15_09_05_07.csv"),
                deletion.announcesBackup ? 1 : 0);
      EXPECT_EQ(fixture.transcript().count("no records will be deleted"), 0);
    }
  }
}

// Regression: "2 to 2" was held to the last row, row 1, and deleted the column names.
TEST(DeleteRows, ATableOfColumnNamesAloneKeepsThemInEveryDeletion) {
  for (const Deletion& deletion : kDeletions) {
    SCOPED_TRACE(deletion.name);
    FlowFixture fixture;
    fixture.openTable({{"Name", "Note"}});
    fixture.state.cursorRow = fixture.state.savedRow = 1;
    Session& s = fixture.start(keys(deletion.script("2<enter> 2<enter>")));
    deletion.run(s, fixture.workTable());
    EXPECT_EQ(readWorkTable(2), (std::vector<Row>{{"Name", "Note"}}));
    EXPECT_EQ(fileText("f_2024_03_15_09_05_07.csv"), "Name;Note\r\n");  // the backup
  }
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
    testing::followed<DeleteRows>(s, fixture.workTable());
    const bool shown = static_cast<bool>(
        fixture.transcript().contains("The area of deleted records is inside the calendar!"));
    EXPECT_EQ(shown, c.refused);
    EXPECT_EQ(readWorkTable(2).size() == tableWithCalendar().size(), c.refused);
  }
}

}  // namespace
}  // namespace vorkal
