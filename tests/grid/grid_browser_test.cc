#include "grid/grid_browser.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "grid/grid_layout.h"
#include "platform/input_ended.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::keys;

std::vector<Row> numberedTable(int dataRows) {
  std::vector<Row> rows{{"Date", "Task", "Amount"}};
  for (int i = 1; i <= dataRows; ++i) {
    rows.push_back({"day " + std::to_string(i), "task " + std::to_string(i), std::to_string(i)});
  }
  return rows;
}

class GridBrowserTest : public ::testing::Test {
 protected:
  // Runs the browser on the key script `script` (see keys()), which must end it.
  Session& browse(const std::string& script, ConsoleSize size = {80, 25}) {
    Session& s = fixture.start(keys(script), size);
    mode = GridBrowser(s, fixture.workTable(), mode, s.state.cursorRow);
    return s;
  }

  FlowFixture fixture;
  GridMode mode =
      GridMode::browse;  ///< the mode browse() opens the grid in; then the one it ended in
};

TEST_F(GridBrowserTest, FirstFrameOfASmallTable) {
  fixture.openTable({{"Date", "Task", "Amount"},
                     {"2024.01.05  ", "Plan the week ahead", "-12,50"},
                     {"2024.01.06  ", "1/2", ""}});
  Session& s = browse("9");
  EXPECT_EQ(s.state.rowCount, 3);
  EXPECT_EQ(s.state.cursorRow, 1);
  EXPECT_EQ(s.state.cursorColumn, 1);
  const std::string dashes(79, '-');
  EXPECT_EQ(fixture.transcript().lastScreen(),
            "       |C1(A) Date  |C2(B) Task  |C3(C) Amount|\n"
            "      1|Date        |Task        |Amount      |\n"
            "      2|2024.01.05  |Plan the we-|      -12,50|\n"
            "      3|2024.01.06  |1/2         |            |\n" +
                dashes + "\n" +
                "table = plan.csv              rows =  3  columns =  3\n"
                "<arrow/1>right   <arrow/2>left     <5>expand-columns  <6>cancel-expand  "
                "<PageUp/->  <PageDown/+>\n"
                "<arrow/3>down    <arrow/4>up       <7>jump-on         <8>max-width      "
                "<f>find     <c>calendar-day\n"
                "<i>copy+insert   <b>backup         <Enter>edit/menu   <v>view           "
                "<d>delete   <h>help\n");
}

TEST_F(GridBrowserTest, HomeAndEndGoToTheFirstAndTheLastRow) {
  fixture.openTable(numberedTable(30));
  struct Case {
    std::string keys;
    int row;
  };
  const Case cases[] = {
      {"<end>", 31},
      {"<end> <home>", 1},
      {"3 3 <home> 3", 2},
      {"<end> <end> 4", 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    fixture.state.cursorRow = 5;
    Session& s = browse(c.keys + " 9");
    EXPECT_EQ(s.state.cursorRow, c.row);
  }
  // They move in a view-only look too, where Enter ends the browser.
  mode = GridMode::viewOnly;
  EXPECT_EQ(browse("<end> <enter>").state.cursorRow, 31);
}

TEST_F(GridBrowserTest, WatchedTerminalGetsAFrameThatFitsItAndPagesByWhatItShows) {
  fixture.openTable(numberedTable(100));
  for (const ConsoleSize size : {ConsoleSize{80, 24}, ConsoleSize{60, 20}}) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    fixture.state.cursorRow = 20;
    Session& s = fixture.start(keys("+ 9"), size);
    fixture.console->setWatched(true);
    GridBrowser(s, fixture.workTable(), GridMode::browse, s.state.cursorRow);
    const auto screen = fixture.transcript().lastScreen();
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < screen.size();) {
      const auto end = screen.find('\n', at);
      lines.push_back(screen.substr(at, end - at));
      at = end + 1;
    }
    // The key wait's line is below the frame, on the terminal too.
    EXPECT_LE(static_cast<int>(lines.size()) + 1, size.rows);
    for (const auto& line : lines) EXPECT_LT(static_cast<int>(line.size()), size.columns) << line;
    const int rowsShown = fittedRowsShown(s.state, GridMode::browse);
    EXPECT_GE(rowsShown, 1);
    // A page moved on by one row less than the frame showed: the last row is now the first.
    EXPECT_EQ(s.state.cursorRow, 20 + rowsShown - 1);
    EXPECT_EQ(lines[0].substr(0, 8), "       |");
    EXPECT_EQ(lines[1].substr(0, 8), "     " + std::to_string(s.state.cursorRow) + "|");
    EXPECT_NE(lines.back().find("<*>copy+insert("), std::string::npos);  // the footer's end
  }
}

TEST_F(GridBrowserTest, ArrowAndDigitKeysMoveWithinTheTable) {
  fixture.openTable(numberedTable(4));
  struct Case {
    std::string keys;
    int row;
    int column;
  };
  const Case cases[] = {
      {"<down> <down>", 3, 1},
      {"3 3", 3, 1},
      {"<right> <right> <right> <right>", 1, 3},  // stops at the last column
      {"1 <left> <left>", 1, 1},
      {"<up>", 1, 1},           // stays on row 1
      {"3 3 3 3 3 3 3", 5, 1},  // stops at the last row
      {"<down> <right> <up>", 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    fixture.state.cursorRow = 1;
    Session& s = browse(c.keys + " 9");
    EXPECT_EQ(s.state.cursorRow, c.row);
    EXPECT_EQ(s.state.cursorColumn, c.column);
  }
}

TEST_F(GridBrowserTest, RightArrowMovesTheColumnOnlyAndRedrawsOnce) {
  fixture.openTable(numberedTable(4));
  Session& s = browse("<right> 9");
  EXPECT_EQ(s.state.cursorRow, 1);
  EXPECT_EQ(s.state.cursorColumn, 2);
  EXPECT_EQ(fixture.transcript().clearScreens(), 2);  // the first frame and the one after the arrow
}

TEST_F(GridBrowserTest, NineAndEnterEndTheBrowserInEveryViewingMode) {
  fixture.openTable(numberedTable(2));
  for (const GridMode viewing : {GridMode::browse, GridMode::viewOnly}) {
    for (const std::string key : {"9", "<enter>"}) {
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(viewing)) + " key " + key);
      mode = viewing;
      browse(key);
      EXPECT_EQ(mode, viewing);
    }
  }
}

TEST_F(GridBrowserTest, EnterDoesNotEndTheCopySteps) {
  fixture.openTable(numberedTable(2));
  for (const GridMode viewing : {GridMode::copyRow, GridMode::insertRow}) {
    SCOPED_TRACE(static_cast<int>(viewing));
    mode = viewing;
    browse("3 9");
    EXPECT_EQ(mode, viewing);                     // returned to the caller
    EXPECT_THROW(browse("<enter>"), InputEnded);  // Enter alone never ends it
  }
}

// Regression: the page keys tested the last key read anywhere, so the key that ended the
// cell viewer also paged the grid after "v" returned.
TEST_F(GridBrowserTest, AKeyThatEndsTheViewerDoesNotMoveTheGrid) {
  fixture.openTable(numberedTable(39));
  const struct {
    int from;
    std::string keys;
    int row;
  } cases[] = {
      {1, "v <pgdn> 9", 2},  // the viewer raises row 1 to 2, and nothing more
      {30, "v <pgup> 9", 30},
      {30, "v <pgdn> + 9", 40},  // a page key of the grid itself still pages
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    fixture.state.cursorRow = c.from;
    Session& s = browse(c.keys);
    EXPECT_EQ(s.state.cursorRow, c.row);
    EXPECT_EQ(s.state.cursorColumn, 1);
  }
}

TEST_F(GridBrowserTest, LetterCommandsOnlyRedrawInViewOnlyModes) {
  fixture.openTable(numberedTable(2));
  mode = GridMode::viewOnly;
  Session& s = browse("f F c C h H v V 9");
  EXPECT_FALSE(fixture.transcript().contains("enter the word"));
  EXPECT_FALSE(fixture.transcript().contains("more info at"));
  EXPECT_EQ(s.state.cursorRow, 1);
}

TEST_F(GridBrowserTest, UpperCaseLettersActLikeLowerCase) {
  fixture.openTable(numberedTable(2));
  browse("H <enter> 9");
  EXPECT_TRUE(fixture.transcript().contains("more info at: "));
}

TEST_F(GridBrowserTest, HelpListsTheKeysOfTheCommandTableThenTheManual) {
  fixture.openTable(numberedTable(2));
  browse("h x 9");
  const std::string out = fixture.transcript().text();
  const std::size_t manual = out.find("more info at: ");
  ASSERT_NE(manual, std::string::npos);
  for (const char* line : {"<u>         undo\n", "<r>         redo\n", "<Home>      first row\n",
                           "<End>       last row\n", "<1/Right>   right\n",
                           "<9/Enter>   end the grid (Enter: edit/menu)\n"}) {
    SCOPED_TRACE(line);
    const std::size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(at, manual);
  }
}

TEST_F(GridBrowserTest, PagingAndLineJumpStayWithinTheTable) {
  fixture.openTable(numberedTable(39));  // 40 rows; 25 lines give pages of 15 rows
  struct Case {
    int from;
    std::string keys;
    int row;
  };
  const Case cases[] = {
      {1, "+", 16},
      {1, "<pgdn> <pgdn>", 31},
      {30, "<pgdn>", 40},  // stops at the last row
      {20, "-", 5},
      {10, "<pgup>", 1},     // stops at row 1
      {5, "7 <enter>", 20},  // an empty line means the next page
      {5, "7 0<enter>", 20},
      {35, "7 <enter>", 40},
      {5, "7 -4<enter>", 1},    // below 1
      {5, "7 999<enter>", 40},  // beyond the table
      {5, "7 12abc<enter>", 12},
      {5, "7 2.6<enter>", 3},  // rounded
      {5, "7 1.6<enter>", 2},
      {5, "7 1e1<enter>", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    fixture.state.cursorRow = c.from;
    Session& s = browse(c.keys + " 9");
    EXPECT_EQ(s.state.cursorRow, c.row);
  }
}

TEST_F(GridBrowserTest, ExpandCancelAndPinChangeColumnWidths) {
  fixture.openTable(numberedTable(2));
  // Pin column 1 after one expand (14), then widen the others twice more (18).
  Session& s = browse("5 8 5 5 9");
  EXPECT_EQ(s.state.columnWidth, 18);
  EXPECT_EQ(s.state.columnWidths[0].maxWidthCap, 14);
  std::string screen = fixture.transcript().lastScreen();
  EXPECT_NE(screen.find("|C1(A) Date    |C2(B) Task        |"), std::string::npos);
  EXPECT_NE(screen.find("<8>max-width(c1)      <f>find"), std::string::npos);

  // Cancel-expand narrows the pinned column with the others; it stays pinned.
  fixture.state.columnWidth = 12;
  Session& cancelled = browse("5 8 5 5 6 9");
  EXPECT_EQ(cancelled.state.columnWidth, 12);
  screen = fixture.transcript().lastScreen();
  EXPECT_NE(screen.find("|C1(A) Date  |C2(B) Task  |"), std::string::npos);
  EXPECT_NE(screen.find("(c1)"), std::string::npos);

  // Moving to an unpinned column drops the mark; a new start drops the pins, not the width.
  const int widened = browse("5 8 5 1 9").state.columnWidth;
  EXPECT_EQ(fixture.transcript().lastScreen().find("(c1)"), std::string::npos);
  fixture.carry();
  Session& again = browse("9");
  EXPECT_EQ(again.state.columnWidth, widened);
  EXPECT_EQ(again.state.columnWidths[0].maxWidthCap, 0);
}

TEST_F(GridBrowserTest, FindListsEveryMatchingCellOnce) {
  fixture.openTable(
      {{"Date", "Task", "Note"}, {"x", "task list", "TASK TASK"}, {"y", "other", "none"}});
  fixture.state.cursorRow = 3;
  Session& s = browse("<right> f task<enter> x 9");
  const auto transcript = fixture.transcript();
  EXPECT_TRUE(transcript.containsInOrder(
      {"-------------------------------\n"
       "row : column      1 : 2     Task\n",
       "row : column      2 : 2     task list\n", "row : column      2 : 3     TASK TASK\n"}));
  EXPECT_EQ(transcript.count("row : column "), 3);  // each match once
  EXPECT_FALSE(transcript.contains("row : column      3"));
  EXPECT_EQ(s.state.cursorRow, 3);
  EXPECT_EQ(s.state.savedRow, 3);
  EXPECT_EQ(s.state.cursorColumn, 1);  // a find shows the first column again
}

TEST_F(GridBrowserTest, FindStopsAfterEachScreenfulOnATerminal) {
  fixture.openTable(numberedTable(30));  // "task" is in row 1 and in 30 rows below it
  const std::string more = "<...> any key for more, <8> stops the list\n";
  {
    SCOPED_TRACE("a script gets the whole list");
    browse("f task<enter> x 9", {80, 12});
    EXPECT_EQ(fixture.transcript().count("row : column "), 31);
    EXPECT_EQ(fixture.transcript().count(more), 0);
  }
  {
    SCOPED_TRACE("a screenful of five hits, one more, then 8 stops");
    Session& s = fixture.start(keys("f task<enter> x 8 x 9"), {80, 12});
    fixture.console->setWatched(true);
    GridBrowser(s, fixture.workTable(), GridMode::browse, s.state.cursorRow);
    const auto transcript = fixture.transcript();
    EXPECT_EQ(transcript.count(more), 2);
    EXPECT_EQ(transcript.count("row : column "), 10);
    EXPECT_TRUE(
        transcript.containsInOrder({"row : column      5 : 2", more, "row : column      6 : 2",
                                    more, "<...> any key to continue"}));
    EXPECT_EQ(s.state.cursorColumn, 1);
  }
}

// Regression: the find listing printed cells raw, ESC sequences included.
TEST_F(GridBrowserTest, FindShowsControlBytesAsMarks) {
  fixture.openTable({{"Date", "Task"}, {"x", "\x1b[31mtask\tred\b"}});
  browse("f task<enter> x 9");
  const auto transcript = fixture.transcript();
  EXPECT_TRUE(transcript.contains("row : column      2 : 2     ?[31mtask?red?\n"));
  EXPECT_FALSE(transcript.contains("\x1b[31m"));
  EXPECT_FALSE(transcript.contains("\b"));
}

TEST_F(GridBrowserTest, EmptyFindListsNothing) {
  fixture.openTable(numberedTable(2));
  browse("f <enter> x 9");
  EXPECT_FALSE(fixture.transcript().contains("row : column"));
}

TEST_F(GridBrowserTest, CalendarDayJumpsToTodayInsideThisYearsCalendar) {
  fixture.clock.set({2024, 1, 6, 12, 0, 0});
  std::vector<Row> rows{{"Date", "Weekday"},
                        {"2024.01.06  ", "before the calendar"},
                        {"", ""},
                        {"Calendar 2024 (do not delete, do not copy, do not modify)", ""},
                        {"", ""},
                        {"2024.01.05  ", "Fri"},
                        {"2024.01.06  ", "Saturday"}};
  fixture.openTable(rows);
  Session& s = browse("c 9");
  EXPECT_EQ(s.state.cursorRow, 7);
  EXPECT_EQ(s.state.savedRow, 1);

  fixture.clock.set({2025, 1, 6, 12, 0, 0});  // no calendar for 2025: the cursor stays
  fixture.state.cursorRow = 2;
  Session& other = browse("c 9");
  EXPECT_EQ(other.state.cursorRow, 2);
}

// Regression: the console size was read when the browser started only, so a terminal made
// smaller kept getting lines of the old width, which wrapped.
TEST_F(GridBrowserTest, AResizedTerminalGetsAFrameOfItsNewSizeOnTheNextKey) {
  fixture.openTable(numberedTable(30));
  for (const ConsoleSize resized : {ConsoleSize{40, 12}, ConsoleSize{120, 40}, ConsoleSize{8, 5}}) {
    SCOPED_TRACE(std::to_string(resized.columns) + "x" + std::to_string(resized.rows));
    fixture.state.cursorRow = 1;
    Session& s = fixture.start(keys("3 9"), {80, 25});
    fixture.console->resizeAfterKeys(1, resized);
    GridBrowser(s, fixture.workTable(), GridMode::browse, s.state.cursorRow);
    // The header, the row lines and the separator are laid out for the new width.
    const std::string screen = fixture.transcript().lastScreen();
    for (std::size_t start = 0; start < screen.size();) {
      const std::size_t end = screen.find('\n', start);
      const std::string line = screen.substr(start, end - start);
      if (line.find('|') != std::string::npos || line.find("---") == 0) {
        EXPECT_LT(line.size(), static_cast<std::size_t>(resized.columns)) << line;
      }
      start = end + 1;
    }
    EXPECT_EQ(s.state.consoleColumns, resized.columns);
    EXPECT_TRUE(fixture.transcript().contains(
        std::string(static_cast<std::size_t>(resized.columns - 1), '-') + "\n"));
    if (resized.rows == 40) {
      EXPECT_NE(screen.find("     31|"), std::string::npos);  // rows 2 to 31, the last, all shown
    }
  }
}

TEST_F(GridBrowserTest, SmallConsolesShowOnlyHeaderAndFooter) {
  fixture.openTable(numberedTable(30));
  Session& s = browse("+ 9", {40, 9});
  const std::string screen = fixture.transcript().lastScreen();
  EXPECT_EQ(screen.find("      1|"), std::string::npos);
  EXPECT_EQ(screen.substr(0, screen.find('\n')), "       |C1(A) Date  |C2(B) Task  |C3(C)");
  EXPECT_EQ(s.state.cursorRow, 2);  // a page is at least one row
}

TEST_F(GridBrowserTest, EveryKeyWorksOnAnEmptyTable) {
  fixture.openTable({});
  Session& s = browse("1 <right> 3 <down> + <pgdn> - 2 4 5 8 6 7<enter> f<enter> x c h x v 9");
  EXPECT_EQ(s.state.rowCount, 0);
  EXPECT_EQ(s.state.cursorColumn, 1);
}

TEST_F(GridBrowserTest, FrameShowsAsManyRowsAsTheConsoleAllows) {
  fixture.openTable(numberedTable(80));
  struct Case {
    ConsoleSize size;
    int rows;
  };
  for (const Case& c : {Case{{80, 25}, 16}, Case{{200, 60}, 51}}) {
    SCOPED_TRACE(c.rows);
    fixture.state.cursorRow = 10;
    browse("9", c.size);
    const std::string screen = fixture.transcript().lastScreen();
    EXPECT_NE(screen.find("     10|"), std::string::npos);
    EXPECT_NE(screen.find(std::to_string(10 + c.rows - 1) + "|day"), std::string::npos);
    EXPECT_EQ(screen.find(std::to_string(10 + c.rows) + "|day"), std::string::npos);
  }
}

// Every entry of the grid's command table, once each, from the mode it works in: each
// leaves a browser that ends on its "9" and a work table that reads back whole.
TEST_F(GridBrowserTest, EveryCommandRunsOnceAndTheWorkTableStillParses) {
  const std::vector<Row> table{{"Date", "Note"}, {"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};
  struct Run {
    GridMode mode;
    std::string script;
  };
  // By the help's key names; the mode tells which of the two Enter steps is meant.
  const std::map<std::pair<std::string, GridMode>, Run> runs{
      {{"<v>", GridMode::browse}, {GridMode::browse, "v x x 9"}},
      {{"<q>", GridMode::browse}, {GridMode::browse, "q 9"}},
      {{"<a>", GridMode::browse}, {GridMode::browse, "a 9"}},
      {{"<i>", GridMode::browse}, {GridMode::browse, "i x 9"}},
      {{"<Enter>", GridMode::copyRow}, {GridMode::copyRow, "<enter> 2<enter> x 9"}},
      // The second step needs the row that the first one chose.
      {{"<Enter>", GridMode::insertRow},
       {GridMode::browse, "i x <enter> 2<enter> x <enter> 4<enter> 9"}},
      {{"<d>", GridMode::browse}, {GridMode::browse, "d x <enter> 3<enter> 3<enter> 9"}},
      {{"<=>", GridMode::browse}, {GridMode::browse, "= 9"}},
      {{"<*>", GridMode::browse}, {GridMode::browse, "* 9"}},
      {{"<f>", GridMode::browse}, {GridMode::browse, "f b<enter> x 9"}},
      {{"<1/Right>", GridMode::browse}, {GridMode::browse, "1 9"}},
      {{"<2/Left>", GridMode::browse}, {GridMode::browse, "2 9"}},
      {{"<3/Down>", GridMode::browse}, {GridMode::browse, "3 9"}},
      {{"<4/Up>", GridMode::browse}, {GridMode::browse, "4 9"}},
      {{"<5>", GridMode::browse}, {GridMode::browse, "5 9"}},
      {{"<6>", GridMode::browse}, {GridMode::browse, "6 9"}},
      {{"<7>", GridMode::browse}, {GridMode::browse, "7 2<enter> 9"}},
      {{"<8>", GridMode::browse}, {GridMode::browse, "8 9"}},
      {{"<+/PageDown>", GridMode::browse}, {GridMode::browse, "+ 9"}},
      {{"<-/PageUp>", GridMode::browse}, {GridMode::browse, "- 9"}},
      {{"<c>", GridMode::browse}, {GridMode::browse, "c x 9"}},
      {{"<b>", GridMode::browse}, {GridMode::browse, "b x 9"}},
      {{"<h>", GridMode::browse}, {GridMode::browse, "h x 9"}},
      {{"<Home>", GridMode::browse}, {GridMode::browse, "<home> 9"}},
      {{"<End>", GridMode::browse}, {GridMode::browse, "<end> 9"}},
      {{"<u>", GridMode::browse}, {GridMode::browse, "u 9"}},
      {{"<r>", GridMode::browse}, {GridMode::browse, "r 9"}},
      {{"<9/Enter>", GridMode::browse}, {GridMode::browse, "9"}},
  };
  const std::vector<GridCommand> commands = gridCommands();
  EXPECT_EQ(commands.size(), runs.size());  // no entry without its run here, nor the reverse
  for (const GridCommand& command : commands) {
    SCOPED_TRACE(command.keys + " " + command.label);
    const auto run = runs.find({command.keys, command.mode});
    ASSERT_NE(run, runs.end());
    fixture.openTable(table);
    mode = run->second.mode;
    fixture.state.cursorRow = 3;
    fixture.state.savedRow = 3;
    EXPECT_NO_THROW(browse(run->second.script));
    const std::vector<Row> rows = testing::readWorkTable(2);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), table.front());
    EXPECT_EQ(static_cast<int>(rows.size()), WorkTable(2).rowCount());
  }
}

}  // namespace
}  // namespace vorkal
