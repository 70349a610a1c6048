/*
 * Checks the text that the grid layout functions build from an AppState and a set of rows: header,
 * table rows, footer and the status line within it. diaryState() supplies a small base state, each
 * test changes the fields it is about, and the results are compared with complete strings, so
 * spacing, alignment and cut marks all count. frame() joins the pieces for the diary table by
 * handing over only the rows from the cursor on. The later tests take the pieces singly and cover
 * terminal fitting, column letters and labels, pinned widths and the commands offered for a row.
 */
#include "grid/grid_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorkal {
namespace {

using Lines = std::vector<std::string>;

// The adjacent pieces join into one line of 96 characters, so the two blanks that end the first
// piece belong to the expected text. The line is wider than an 80-column console: a plain frame
// leaves it whole, and only the fitted footer wraps it.
const char* const kRightLeftHelp =
    "<arrow/1>right   <arrow/2>left     <5>expand-columns  <6>cancel-expand  <PageUp/->  "
    "<PageDown/+>";
const char* const kDownUpHelp =
    "<arrow/3>down    <arrow/4>up       <7>jump-on         <8>max-width      <f>find     "
    "<c>calendar-day";
const char* const kRowHelp =
    "<i>copy+insert   <b>backup         <Enter>edit/menu   <v>view           <d>delete   "
    "<h>help";

// Row 1 holds the column names, as in the work file.
const std::vector<Row> kDiary = {
    {"Date", "Task", "Amount"},
    {"2024.01.05  ", "Buy milk", "-12,50"},
    {"", "Cut 1/2 cake", "1/2"},
    {"2024.01.06  ", "Write the long report for Monday", "7"},
};

// rowCount may exceed the four diary rows, since tests of the footer or of row commands need only
// the number. An 80-column console gives lines of at most 79 characters where lines are cut.
AppState diaryState(int rowCount = 4) {
  AppState s;
  s.tableName = "diary";
  s.columnCount = 3;
  s.rowCount = rowCount;
  s.cursorRow = 1;
  s.cursorColumn = 1;
  s.consoleColumns = 80;
  s.consoleRows = 25;
  s.rowNumberWidth = 7;
  s.columnWidth = 12;
  s.defaultColumnWidth = 12;
  s.columnNames = {"Date", "Task", "Amount"};
  // Default entries leave all three columns unpinned, so they take columnWidth until a test sets a
  // cap.
  s.columnWidths.resize(3);
  return s;
}

// The frame of the diary with the rows from the cursor row on, as the browser reads them.
Lines frame(const AppState& s, bool rowMark = false) {
  // The cursor row counts from 1 and the vector from 0: cursor row 3 of 4 gives first 2 and last
  // 4, which is table rows 3 and 4.
  const auto first = static_cast<std::size_t>(std::max(s.cursorRow, 1) - 1);
  const auto last = std::min(kDiary.size(), static_cast<std::size_t>(s.rowCount));
  // Holding first to last keeps the start iterator from passing the end, so a cursor below the
  // table gives an empty window instead of an invalid range.
  const std::vector<Row> window(kDiary.begin() + static_cast<std::ptrdiff_t>(std::min(first, last)),
                                kDiary.begin() + static_cast<std::ptrdiff_t>(last));
  return frameLines(s, GridMode::browse, window, rowMark);
}

TEST(GridLayout, FramesOfTheDiary) {
  const std::string rowCommands2 =
      "<q>insert-up(2>2)  <a>insert-down(2>3)  <=>copy+insert(2>3)  <*>copy+insert(2>2)";
  // The expected rows also fix the cell rules: "-12,50" and "7" stand at the right while "1/2" is
  // treated as text and stays left, and a text over 12 characters keeps 11 and ends in a dash.
  // Each dash count is the console width less one, 79 for 80 and 29 for 30.
  const struct {
    const char* name;
    int rowCount, cursorRow, cursorColumn, consoleColumns, consoleRows;
    Lines rows;          ///< the lines above the footer's dashes
    std::size_t dashes;  ///< the footer's dash line
    Lines rowCommands;   ///< the lines below the footer's keys
  } cases[] = {
      {"row 1: the column names' row, no row commands",
       4,
       1,
       1,
       80,
       25,
       {"       |C1(A) Date  |C2(B) Task  |C3(C) Amount|",
        "      1|Date        |Task        |Amount      |",
        "      2|2024.01.05  |Buy milk    |      -12,50|",
        "      3|            |Cut 1/2 cake|1/2         |",
        "      4|2024.01.06  |Write the l-|           7|"},
       79,
       {}},
      {"row 2 of a two-row table: both row command forms",
       2,
       2,
       1,
       80,
       25,
       {"       |C1(A) Date  |C2(B) Task  |C3(C) Amount|",
        "      2|2024.01.05  |Buy milk    |      -12,50|"},
       79,
       {rowCommands2, "<q>insert-up(2>1)  <a>insert-down(2>2)  <*>copy+insert(2>2)"}},
      {"a middle row: rows to the end, no filler",
       4,
       3,
       1,
       80,
       25,
       {"       |C1(A) Date  |C2(B) Task  |C3(C) Amount|",
        "      3|            |Cut 1/2 cake|1/2         |",
        "      4|2024.01.06  |Write the l-|           7|"},
       79,
       {"<q>insert-up(3>2)  <a>insert-down(3>4)  <=>copy+insert(3>4)  <*>copy+insert(3>2)"}},
      {"a short console: its rows less nine",
       4,
       2,
       1,
       80,
       11,
       {"       |C1(A) Date  |C2(B) Task  |C3(C) Amount|",
        "      2|2024.01.05  |Buy milk    |      -12,50|",
        "      3|            |Cut 1/2 cake|1/2         |"},
       79,
       {rowCommands2}},
      {"the last column: that column only",
       4,
       2,
       3,
       80,
       25,
       {"       |C3(C) Amount|", "      2|      -12,50|", "      3|1/2         |",
        "      4|           7|"},
       79,
       {rowCommands2}},
      {"a narrow console: grid lines cut before the last column",
       4,
       1,
       1,
       30,
       25,
       {"       |C1(A) Date  |C2(B) Ta", "      1|Date        |Task    ",
        "      2|2024.01.05  |Buy milk", "      3|            |Cut 1/2 ",
        "      4|2024.01.06  |Write th"},
       29,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh state for each case keeps one case's cursor or console size out of the next.
    AppState s = diaryState(c.rowCount);
    s.cursorRow = c.cursorRow;
    s.cursorColumn = c.cursorColumn;
    s.consoleColumns = c.consoleColumns;
    s.consoleRows = c.consoleRows;
    // The expected frame is put together in screen order: grid lines, dashes, status, three help
    // lines, then the row commands. The status and help lines are added uncut even for the
    // 30-column case, because only the grid lines and the dashes follow the console width there.
    Lines expected = c.rows;
    expected.push_back(std::string(c.dashes, '-'));
    expected.push_back("table = diary   rows =  " + std::to_string(c.rowCount) + "  columns =  3");
    for (const char* help : {kRightLeftHelp, kDownUpHelp, kRowHelp}) expected.push_back(help);
    expected.insert(expected.end(), c.rowCommands.begin(), c.rowCommands.end());
    EXPECT_EQ(frame(s), expected);
  }
}

TEST(GridLayout, ConsoleNarrowerThanRowNumbersStillCutsEveryLine) {
  AppState s = diaryState();
  // Five columns leave four to write in, fewer than the 7 of the row number, so even the number is
  // cut away. Zero columns must give empty lines and not a negative length.
  s.consoleColumns = 5;
  EXPECT_EQ(headerLine(s), "    ");
  EXPECT_EQ(rowLine(s, 12, kDiary[1], false), "    ");
  EXPECT_EQ(footerLines(s, GridMode::browse).front(), "----");
  s.consoleColumns = 0;
  EXPECT_EQ(headerLine(s), "");
  EXPECT_EQ(rowLine(s, 12, kDiary[1], false), "");
  EXPECT_EQ(footerLines(s, GridMode::browse).front(), "");
}

TEST(GridLayout, RowMarkStarsTheCursorRowOnly) {
  AppState s = diaryState();
  s.cursorRow = 3;
  // Index 0 is the header, so index 1 is the cursor row. The star takes the blank just before the
  // number, which keeps the width at 7 for one digit as well as for two.
  EXPECT_EQ(frame(s, /*rowMark=*/true)[1], "     *3|            |Cut 1/2 cake|1/2         |");
  EXPECT_EQ(frame(s, /*rowMark=*/true)[2], "      4|2024.01.06  |Write the l-|           7|");

  s.cursorRow = 12;
  const Row empty;
  EXPECT_EQ(rowLine(s, 12, empty, true), "    *12|            |            |            |");
  EXPECT_EQ(rowLine(s, 12, empty, false), "     12|            |            |            |");
}

TEST(GridLayout, RowShorterThanColumnCountShowsEmptyCells) {
  const AppState s = diaryState();
  // The row holds one cell for three columns; the missing ones must be drawn blank, not read past
  // the end of the row.
  EXPECT_EQ(rowLine(s, 5, Row{"-1"}, false), "      5|          -1|            |            |");
}

// Regression: ESC sequences, NUL, backspace and tabs in cells reached the terminal raw,
// recoloured it and broke the columns.
TEST(GridLayout, ControlBytesInCellsNamesAndTableNameShowAsMarksOfTheirWidth) {
  using namespace std::string_literals;
  AppState s = diaryState();
  s.columnNames = {"Da\x1b[2Jte", "Task", "Amount"};
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // break, the "a" of "ary" would become part of \x07.
  s.tableName =
      "di\x1b]0;x\x07"
      "ary";
  // The s suffix keeps the NUL and what comes after it; a plain literal would end the cell at "a".
  const Row cells{"\x1b[31mred"s, "a\0b\bc\td\r\n"s, "12\x7f"};
  EXPECT_EQ(rowLine(s, 2, cells, false), "      2|?[31mred    |a?b?c?d??   |12?         |");
  // Marks are put in before the label is measured: "C1(A) Da?[2Jte" has 14 characters, so 11 stay
  // and a dash follows.
  EXPECT_EQ(headerLine(s), "       |C1(A) Da?[2-|C2(B) Task  |C3(C) Amount|");
  EXPECT_EQ(statusLine(s).substr(0, 17), "table = di?]0;x?a");
}

TEST(GridLayout, Utf8TableLinesUpByTerminalColumnsAndIsCutBetweenCharacters) {
  AppState s = diaryState();
  // With this code page, widths are counted in terminal columns, not bytes: an accented letter of
  // two bytes takes one column and a Chinese character of three bytes takes two.
  s.codePage = "65001";
  s.consoleColumns = 42;
  s.columnNames = {"Datum",
                   "\xC4\x8C"
                   "as",
                   "\xE9\x87\x91\xE9\xA2\x9D"};
  const Row cells{
      "\xC4\x8D"
      "a\xC5\xA1"
      "a",
      "\xE6\xB1\x89\xE5\xAD\x97", "12"};
  // The line ends after 41 columns: 8 for the row number and its bar, 13 for each of the first two
  // columns with theirs, and 7 of the third. The right-aligned "12" lies beyond the cut, so only
  // blanks are left of that cell.
  EXPECT_EQ(rowLine(s, 2, cells, false),
            "      2|\xC4\x8D"
            "a\xC5\xA1"
            "a        |\xE6\xB1\x89\xE5\xAD\x97        |"
            "       ");
  // 41 columns: the third label's wide letter would reach column 42, so it is left out.
  EXPECT_EQ(headerLine(s),
            "       |C1(A) Datum |C2(B) \xC4\x8C"
            "as   |C3(C) ");
  s.tableName =
      "\xC4\x8D"
      "a\xC5\xA1"
      "a";
  // The zone gap counts the name's 12 columns, not its 14 bytes.
  EXPECT_EQ(statusLine(s).substr(0, 22),
            "table = \xC4\x8D"
            "a\xC5\xA1"
            "a    rows");
}

TEST(GridLayout, FittedFrameKeepsHeaderCursorRowAndFooterOnTheTerminal) {
  std::vector<Row> rows;
  for (int i = 0; i < 40; ++i) rows.push_back({"day", "task", std::to_string(i)});
  for (const auto& size : {std::pair{80, 24}, std::pair{60, 20}, std::pair{40, 30}}) {
    SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
    AppState s = diaryState(100);
    s.cursorRow = 20;
    s.consoleColumns = size.first;
    s.consoleRows = size.second;
    // rows[0] stands for table row 20, the cursor row, as the layout takes its window from the
    // cursor on.
    const Lines lines = fittedFrameLines(s, GridMode::browse, rows, false);
    // One terminal line must stay free below the frame, hence the added 1.
    EXPECT_LE(static_cast<int>(lines.size()) + 1, s.consoleRows);
    // The text here is plain ASCII, so the byte size equals the columns taken.
    for (const auto& line : lines) EXPECT_LT(static_cast<int>(line.size()), s.consoleColumns);
    EXPECT_EQ(lines[0], headerLine(s));
    EXPECT_EQ(lines[1], rowLine(s, 20, rows[0], false));
    const Lines footer = fittedFooterLines(s, GridMode::browse);
    EXPECT_TRUE(
        std::equal(footer.begin(), footer.end(), lines.end() - static_cast<long>(footer.size())));
    EXPECT_EQ(static_cast<int>(lines.size()) - 1 - static_cast<int>(footer.size()),
              fittedRowsShown(s, GridMode::browse));
    // Every word of the footer is kept, in its order.
    std::string words, fittedWords;
    for (const auto& line : footerLines(s, GridMode::browse)) words += line + " ";
    for (const auto& line : footer) fittedWords += line + " ";
    // Turns line breaks into blanks, runs of blanks into one and drops leading blanks, so that the
    // wrapped and unwrapped footers differ only if a word is lost, added or moved.
    const auto squeeze = [](std::string text) {
      std::string out;
      for (char c : text) {
        if (c == '\n') c = ' ';
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
      }
      return out;
    };
    EXPECT_EQ(squeeze(fittedWords), squeeze(words));
  }
  // At 80 x 24 the three help lines wrap to two lines each.
  AppState s = diaryState(100);
  s.cursorRow = 20;
  s.consoleRows = 24;
  EXPECT_EQ(fittedFooterLines(s, GridMode::browse)[2],
            "<arrow/1>right   <arrow/2>left     <5>expand-columns  <6>cancel-expand");
  EXPECT_EQ(fittedFooterLines(s, GridMode::browse)[3], "<PageUp/->  <PageDown/+>");
  // Of 24 lines one stays free, one is the header and ten are footer: dashes, status, six of help
  // and two for the row commands, whose 87 characters also wrap. That leaves 12.
  EXPECT_EQ(fittedRowsShown(s, GridMode::browse), 12);
  // A terminal with room for everything shows what a script is shown.
  s.consoleColumns = 200;
  // At 200 columns nothing wraps and the footer takes 6 lines. There would be room for 16 rows,
  // but the fitted frame must still stop at the 15 that a plain frame shows on 24 lines.
  EXPECT_EQ(fittedFrameLines(s, GridMode::browse, rows, false),
            frameLines(s, GridMode::browse, rows, false));
}

TEST(GridLayout, ColumnLetters) {
  struct Case {
    int column;
    const char* letters;
  };
  // There is no zero digit, so Z closes each block of 26: 52 is still AZ and 53 starts BA. The
  // result stays at two letters, so 703 moves the first one to the character after Z in ASCII,
  // "[".
  const Case cases[] = {
      {1, "A"},   {25, "Y"},  {26, "Z"},  {27, "AA"},  {51, "AY"},
      {52, "AZ"}, {53, "BA"}, {78, "BZ"}, {702, "ZZ"}, {703, "[A"},  // past Z
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(columnLetters(c.column), c.letters);
  }
}

TEST(GridLayout, ColumnLabel) {
  EXPECT_EQ(columnLabel(3, "Task"), "C3(C) Task");
  EXPECT_EQ(columnLabel(702, "Note"), "C702(ZZ) Note");
  EXPECT_EQ(columnLabel(27, ""), "C27(AA) ");
}

TEST(GridLayout, LabelOneLongerThanColumnIsCutWithDash) {
  AppState s = diaryState();
  s.columnNames = {"Dates1", "Task", "Amounts"};  // labels of 12 and 13 characters
  // A label of exactly 12 characters fits whole; the one of 13 keeps 11 and the dash, so the cut
  // costs two characters, not one.
  EXPECT_EQ(headerLine(s), "       |C1(A) Dates1|C2(B) Task  |C3(C) Amoun-|");
}

TEST(GridLayout, PinnedColumnKeepsItsWidthWhileOthersWiden) {
  AppState s = diaryState();
  s.columnWidths[0].maxWidthCap = 14;  // pinned after one expand
  s.columnWidth = 18;                  // then widened further
  // The smaller of cap and common width wins: 14 against 18 here, and 12 once the common width
  // falls back below the cap.
  EXPECT_EQ(displayWidth(s, 1), 14);
  EXPECT_EQ(displayWidth(s, 2), 18);
  EXPECT_EQ(displayWidth(s, 3), 18);
  EXPECT_EQ(headerLine(s), "       |C1(A) Date    |C2(B) Task        |C3(C) Amount      |");
  EXPECT_EQ(rowLine(s, 2, kDiary[1], false),
            "      2|  2024.01.05  |Buy milk          |            -12,50|");

  s.columnWidth = s.defaultColumnWidth;  // cancel-expand narrows the pinned column too
  EXPECT_EQ(displayWidth(s, 1), 12);
  EXPECT_EQ(displayWidth(s, 2), 12);
  EXPECT_EQ(headerLine(s), "       |C1(A) Date  |C2(B) Task  |C3(C) Amount|");
}

TEST(GridLayout, DisplayWidthOfColumnWithoutEntryIsCommonWidth) {
  AppState s = diaryState();
  // With no entries at all, the lookup must fall back to columnWidth instead of indexing an empty
  // vector.
  s.columnWidths.clear();
  EXPECT_EQ(displayWidth(s, 2), 12);
}

TEST(GridLayout, PinnedCursorColumnShowsItsNumberInHelp) {
  AppState s = diaryState();
  // The cap equals the common width, so the column looks no different; the "(c2)" in the help
  // comes from the pin itself and shows only while the cursor is on that column.
  s.columnWidths[1].maxWidthCap = 12;
  s.cursorColumn = 2;
  EXPECT_EQ(footerLines(s, GridMode::browse)[3],
            "<arrow/3>down    <arrow/4>up       <7>jump-on         <8>max-width(c2)      <f>find"
            "      <c>calendar-day");
  s.cursorColumn = 3;
  EXPECT_EQ(footerLines(s, GridMode::browse)[3], kDownUpHelp);
  s.cursorColumn = 1;
  EXPECT_EQ(footerLines(s, GridMode::browse)[3], kDownUpHelp);
}

TEST(GridLayout, TableRowsShown) {
  // Each pair is console rows and table rows: nine lines are taken off and the result is held at
  // 0, so 25 gives 16 and 3 gives 0.
  const int cases[][2] = {{25, 16}, {11, 2}, {10, 1}, {9, 0}, {3, 0}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    EXPECT_EQ(tableRowsShown(c[0]), c[1]);
  }
}

TEST(GridLayout, StatusLineBreaksOnNarrowConsole) {
  AppState s = diaryState(1234);
  s.columnCount = 3;
  s.tableName = "household";
  // 43 columns is the narrowest console that keeps this status on one line; one column less moves
  // the row and column counts to a second line inside the same string.
  s.consoleColumns = 43;
  EXPECT_EQ(statusLine(s), "table = household             rows =  1234  columns =  3");
  s.consoleColumns = 42;
  EXPECT_EQ(statusLine(s), "table = household\n  rows =  1234  columns =  3");
}

TEST(GridLayout, RowCommandLines) {
  struct Case {
    int cursorRow;
    int rowCount;
    Lines lines;
  };
  // Row 1 offers nothing, row 2 keeps insert-up on 2, and the last row drops the "=" copy and
  // keeps insert-down on itself. Row 2 of 2 meets both the second-row and the last-row rule and
  // gets a line from each. The "*" copy goes to row 2 in each line.
  const Case cases[] = {
      {1, 5, {}},
      {2, 5, {"<q>insert-up(2>2)  <a>insert-down(2>3)  <=>copy+insert(2>3)  <*>copy+insert(2>2)"}},
      {4, 5, {"<q>insert-up(4>3)  <a>insert-down(4>5)  <=>copy+insert(4>5)  <*>copy+insert(4>2)"}},
      {5, 5, {"<q>insert-up(5>4)  <a>insert-down(5>5)  <*>copy+insert(5>2)"}},
      {2,
       2,
       {"<q>insert-up(2>2)  <a>insert-down(2>3)  <=>copy+insert(2>3)  <*>copy+insert(2>2)",
        "<q>insert-up(2>1)  <a>insert-down(2>2)  <*>copy+insert(2>2)"}},
      {12,
       100,
       {"<q>insert-up(12>11)  <a>insert-down(12>13)  <=>copy+insert(12>13)  "
        "<*>copy+insert(12>2)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cursorRow) + " of " + std::to_string(c.rowCount));
    EXPECT_EQ(rowCommandLines(c.cursorRow, c.rowCount), c.lines);
  }
}

TEST(GridLayout, FooterHasNoRowCommandsWhileServingAnotherOperation) {
  AppState s = diaryState();
  // In browse mode row 3 of 4 does get a command line, so its absence here is due to the mode
  // alone.
  s.cursorRow = 3;
  const Lines expected = {
      std::string(79, '-'),
      "table = diary   rows =  4  columns =  3",
      kRightLeftHelp,
      kDownUpHelp,
      kRowHelp,
  };
  EXPECT_EQ(footerLines(s, GridMode::copyRow), expected);
}

}  // namespace
}  // namespace vorkal
