#include "grid/grid_browser.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "cell/cell_viewer.h"
#include "core/cursor.h"
#include "core/settings.h"
#include "core/text.h"
#include "grid/grid_layout.h"
#include "grid/row_commands.h"
#include "grid/row_deletion.h"
#include "model/calendar_scan.h"
#include "model/work_table.h"
#include "platform/display_text.h"
#include "platform/keys.h"
#include "ui/menu.h"
#include "ui/prompts.h"
#include "ui/write_failure.h"

namespace vorkal {
namespace {

class Browser {
 public:
  Browser(Session& s, WorkTable& table, GridMode mode)
      : s_(s), table_(table), mode_(mode), rows_(s, table, mode_) {}

  /// Runs the grid from `topRow`; returns the mode it ended in.
  GridMode run(int topRow);

  // Commands.
  void viewCell();
  void columnRight();
  void columnLeft();
  void rowDown();
  void rowUp();
  void firstRow() { Cursor(s_.state).toRow(1); }
  void lastRow() { Cursor(s_.state).toRow(std::max(s_.state.rowCount, 1)); }
  void expandColumns() { s_.state.columnWidth += 2; }
  void cancelExpand() { s_.state.columnWidth = s_.state.defaultColumnWidth; }
  void lineJump();
  void togglePin();
  void pageForward();
  void pageBack();
  void find();
  void calendarDay();
  void help();
  MenuResult moveUp() { return passOn(rows_.moveUp()); }
  MenuResult moveDown() { return passOn(rows_.moveDown()); }
  MenuResult copyBelow() { return passOn(rows_.copyBelow()); }
  MenuResult copyToTop() { return passOn(rows_.copyToTop()); }
  void openCopy() { rows_.openCopy(); }
  MenuResult chooseRowToCopy() { return passOn(rows_.chooseRowToCopy()); }
  MenuResult choosePlace() { return passOn(rows_.choosePlace()); }
  MenuResult deleteRows() { return passOn(DeleteRowsFromGrid(s_, table_)); }
  void backup() { BackupFromGrid(s_, table_); }
  void undo() { followVersion(table_.undo(), "undone: ", "nothing to undo"); }
  void redo() { followVersion(table_.redo(), "redone: ", "nothing to redo"); }

 private:
  void start(int topRow);
  /// Takes the row and column counts and the column names of the table in place.
  void followTable();
  /// Follows the version that undo or redo put in place: the cursor goes to the first row
  /// of the change, and the next frame says what was done.
  void followVersion(const WorkTable::VersionStep& step, const char* done, const char* nothing);
  void drawFrame();
  int rowsShown() const;
  int pageSize() const;
  void waitForAnyKey();
  /// Takes what a command's wait said: a "9" pressed there ends the browser.
  static MenuResult passOn(AfterCommand after) {
    return after == AfterCommand::endBrowser ? MenuResult::leave : MenuResult::reprint;
  }

  Session& s_;
  WorkTable& table_;
  GridMode mode_;
  RowCommands rows_;
  std::string notice_;  ///< a line for below the next frame's footer
};

// A command that draws a new frame after it; one that ends the browser, or draws a new
// frame, as its wait said.
template <void (Browser::*command)()>
MenuResult redraws(Browser& browser) {
  (browser.*command)();
  return MenuResult::reprint;
}
template <MenuResult (Browser::*command)()>
MenuResult runs(Browser& browser) {
  return (browser.*command)();
}
MenuResult ends(Browser&) {
  return MenuResult::leave;
}

using Command = MenuEntry<Browser>;
constexpr MenuModes kBrowsing = modeBit(static_cast<int>(GridMode::browse));
constexpr MenuModes kCopyRowStep = modeBit(static_cast<int>(GridMode::copyRow));
constexpr MenuModes kInsertRowStep = modeBit(static_cast<int>(GridMode::insertRow));

// The commands in the order their keys are tried; the first one that a key selects in the
// grid's mode runs.
constexpr std::array<Command, 28> kCommands{{
    {"v", "view the cell", redraws<&Browser::viewCell>, 0, kBrowsing},
    {"q", "move the row up", runs<&Browser::moveUp>, 0, kBrowsing},
    {"a", "move the row down", runs<&Browser::moveDown>, 0, kBrowsing},
    {"i", "copy+insert (on a date row: a free row under it)", redraws<&Browser::openCopy>, 0,
     kBrowsing},
    {"\r", "copy+insert: choose the row to copy", runs<&Browser::chooseRowToCopy>, 0, kCopyRowStep},
    {"\r", "copy+insert: choose the row under which the copy goes", runs<&Browser::choosePlace>, 0,
     kInsertRowStep},
    {"d", "delete rows", runs<&Browser::deleteRows>, 0, kBrowsing},
    {"=", "copy the row below it", runs<&Browser::copyBelow>, 0, kBrowsing},
    {"*", "copy the row to the top, dated", runs<&Browser::copyToTop>, 0, kBrowsing},
    {"f", "find", redraws<&Browser::find>, 0, kBrowsing},
    {"1", "right", redraws<&Browser::columnRight>, keys::kRight},
    {"2", "left", redraws<&Browser::columnLeft>, keys::kLeft},
    {"3", "down", redraws<&Browser::rowDown>, keys::kDown},
    {"4", "up", redraws<&Browser::rowUp>, keys::kUp},
    {"5", "expand the columns", redraws<&Browser::expandColumns>},
    {"6", "cancel the expansion", redraws<&Browser::cancelExpand>},
    {"7", "jump to a line", redraws<&Browser::lineJump>},
    {"8", "pin the column's width", redraws<&Browser::togglePin>},
    {"+", "page down", redraws<&Browser::pageForward>, keys::kPageDown},
    {"-", "page up", redraws<&Browser::pageBack>, keys::kPageUp},
    {"c", "today's calendar day", redraws<&Browser::calendarDay>, 0, kBrowsing},
    {"b", "backup", redraws<&Browser::backup>, 0, kBrowsing},
    {"h", "help", redraws<&Browser::help>, 0, kBrowsing},
    {"", "first row", redraws<&Browser::firstRow>, keys::kHome},
    {"", "last row", redraws<&Browser::lastRow>, keys::kEnd},
    {"u", "undo", redraws<&Browser::undo>, 0, kBrowsing},
    {"r", "redo", redraws<&Browser::redo>, 0, kBrowsing},
    {"9\r", "end the grid (Enter: edit/menu)", ends},
}};

std::string_view scanCodeName(int scanCode) {
  switch (scanCode) {
    case keys::kRight:
      return "Right";
    case keys::kLeft:
      return "Left";
    case keys::kDown:
      return "Down";
    case keys::kUp:
      return "Up";
    case keys::kPageDown:
      return "PageDown";
    case keys::kPageUp:
      return "PageUp";
    case keys::kHome:
      return "Home";
    case keys::kEnd:
      return "End";
    default:
      return "?";
  }
}

// The keys of a command as the help names them: "<1/Right>", "<Enter>", "<9/Enter>".
std::string keyNames(const Command& command) {
  std::string names;
  const auto add = [&names](std::string_view name) {
    names += names.empty() ? "<" : "/";
    names += name;
  };
  for (const char key : command.keys) add(key == '\r' ? "Enter" : std::string_view(&key, 1));
  if (command.scanCode != 0) add(scanCodeName(command.scanCode));
  return names + ">";
}

// The first mode in which a command works.
GridMode firstModeOf(MenuModes modes) {
  for (const GridMode mode : {GridMode::browse, GridMode::copyRow, GridMode::insertRow}) {
    if ((modes & modeBit(static_cast<int>(mode))) != 0) return mode;
  }
  return GridMode::browse;
}

// Letters are compared in lower case, so "F" acts as "f".
std::string commandKey(const std::string& key) {
  return key.size() == 1 ? lowerAscii(key) : key;
}

void Browser::start(int topRow) {
  AppState& st = s_.state;
  readConsoleSize(s_);
  followTable();
  Cursor(st).openOn(topRow);
  st.columnWidths.assign(st.columnNames.size(), ColumnWidth{});
}

void Browser::followTable() {
  AppState& st = s_.state;
  st.rowCount = table_.rowCount();
  const auto columns = static_cast<std::size_t>(std::max(st.columnCount, 0));
  Row names;
  table_.readRow(1, names);
  names.resize(columns);
  st.columnNames = names;
}

void Browser::followVersion(const WorkTable::VersionStep& step, const char* done,
                            const char* nothing) {
  AppState& st = s_.state;
  if (step.failure) {
    ReportWriteFailure(s_, *step.failure);
    return;
  }
  if (step.unavailable) {
    notice_ = "Undo is not available in this directory: " + step.unavailable->detail + ".";
    return;
  }
  if (!step.done) {
    notice_ = nothing;
    return;
  }
  st.columnCount = table_.columnCount();
  followTable();
  // Widths and pins stay with their columns; a column that came back starts unpinned.
  st.columnWidths.resize(st.columnNames.size(), ColumnWidth{});
  Cursor(st).within(step.note.firstRow);
  st.savedRow = st.cursorRow;
  notice_ = done + step.note.description;
}

void Browser::drawFrame() {
  AppState& st = s_.state;
  readConsoleSize(s_);  // a terminal resized since the last frame gets a frame of its size
  std::vector<Row> window;
  table_.seekRow(std::max(st.cursorRow, 1));
  Row row;
  for (int shown = 0; shown < rowsShown() && table_.readNext(row); ++shown) {
    window.push_back(row);
  }
  s_.console.clearScreen();
  s_.console.holdPaging();  // the frame is fitted to the terminal below
  // A person's terminal gets a frame that fits it; a script gets the frame unchanged.
  const bool rowMark = rows_.takeRowMark();
  const bool watched = s_.console.isWatched();
  const auto lines = watched ? fittedFrameLines(st, mode_, window, rowMark)
                             : frameLines(st, mode_, window, rowMark);
  for (const auto& line : lines) s_.console.printLine(line);
  // The notice stands on the line where the cursor waits, which a fitted frame leaves free.
  if (!notice_.empty()) {
    if (watched) {
      s_.console.print(shownText(notice_));
    } else {
      s_.console.printLine(shownText(notice_));
    }
  }
  notice_.clear();
}

int Browser::rowsShown() const {
  return s_.console.isWatched() ? fittedRowsShown(s_.state, mode_)
                                : tableRowsShown(s_.state.consoleRows);
}

GridMode Browser::run(int topRow) {
  start(topRow);
  MenuScreen screen;
  screen.show = [this] { drawFrame(); };
  // A resize or a return from a stop reads as a key that no command takes: a new frame.
  screen.readKey = [this] { return commandKey(s_.console.readFrameKey()); };
  screen.mode = [this] { return modeBit(static_cast<int>(mode_)); };
  screen.showAfterEveryKey = true;
  RunMenu(screen, kCommands, *this);
  return mode_;
}

int Browser::pageSize() const {
  // One row less than a frame shows, so the last row stays in sight; at least one row on a
  // console too small to show any.
  if (s_.console.isWatched()) return std::max(rowsShown() - 1, 1);
  return std::max(s_.state.consoleRows - 10, 1);
}

void Browser::waitForAnyKey() {
  s_.console.printLine();
  AnyKeyToContinue(s_.console);
}

void Browser::viewCell() {
  Cursor(s_.state).raiseFromColumnNames();
  CellViewer(s_, table_);
  s_.state.rowCount = table_.rowCount();
}

void Browser::columnRight() {
  Cursor(s_.state).right();
}

void Browser::columnLeft() {
  Cursor(s_.state).left();
}

void Browser::rowDown() {
  Cursor(s_.state).down();
}

void Browser::rowUp() {
  Cursor(s_.state).up();
}

void Browser::pageForward() {
  Cursor(s_.state).down(pageSize());
}

void Browser::pageBack() {
  Cursor(s_.state).up(pageSize());
}

void Browser::lineJump() {
  AppState& st = s_.state;
  const int oldRow = st.cursorRow;
  s_.console.printLine();
  int row = promptRoundedNumber(s_.console, "line jump, line number = ");
  if (row > st.rowCount) row = st.rowCount;
  if (row == 0) row = std::min(oldRow + pageSize(), st.rowCount);
  Cursor(st).toRow(std::max(row, 1));
}

void Browser::togglePin() {
  AppState& st = s_.state;
  if (st.cursorColumn < 1 || st.cursorColumn > st.columnCount) return;
  int& cap = st.columnWidths[static_cast<std::size_t>(st.cursorColumn - 1)].maxWidthCap;
  cap = cap == 0 ? st.columnWidth : 0;
}

void Browser::find() {
  AppState& st = s_.state;
  Console& console = s_.console;
  console.printLine();
  const std::string search =
      lowerAscii(promptText(console, "enter the word or string for search = "));
  console.printLine();
  st.savedRow = st.cursorRow;
  if (!search.empty()) {
    // A person reads the list a screenful at a time; a script gets it whole.
    const bool paged = console.isWatched();
    const int screenLines = std::max(console.size().rows - 2, 2);
    const int width = std::max(console.size().columns, 1);
    const int codePage = st.codePageNumber();
    int linesShown = 0;
    table_.seekRow(1);
    Row row;
    for (int number = 1; table_.readNext(row); ++number) {
      for (int column = 1; column <= st.columnCount; ++column) {
        const std::string& cell = row[static_cast<std::size_t>(column - 1)];
        if (!contains(lowerAscii(cell), search)) continue;
        std::string hit =
            "row : column     " + consoleNumber(number) + " :" + consoleNumber(column);
        hit += printZoneGap(static_cast<int>(hit.size()), console.size().columns);
        hit += shownText(cell);
        // The hit's lines on the terminal, its own wrapping included.
        int hitLines = 1;
        for (const auto& piece : wrapAtBlanks(hit, width, codePage)) {
          hitLines += std::max(1, (displayColumns(piece, codePage) + width - 1) / width);
        }
        if (paged && linesShown > 0 && linesShown + hitLines > screenLines) {
          console.printLine("<...> any key for more, <8> stops the list");
          if (console.readKey() == "8") {
            table_.seekRow(1);
            Cursor(st).toFirstColumn();
            waitForAnyKey();
            return;
          }
          linesShown = 0;
        }
        console.printLine("-------------------------------");
        console.printLine(hit);
        linesShown += hitLines;
      }
    }
  }
  Cursor(st).toFirstColumn();
  waitForAnyKey();
}

void Browser::calendarDay() {
  AppState& st = s_.state;
  st.savedRow = st.cursorRow;
  const LocalTime today = s_.clock.now();
  if (const int row = calendarDayRow(table_, today.year, today.month, today.day))
    Cursor(st).toRow(row);
}

void Browser::help() {
  s_.console.printLine();
  for (const GridCommand& command : gridCommands()) {
    std::string keyText = command.keys;
    keyText.resize(std::max<std::size_t>(keyText.size() + 1, 12), ' ');
    s_.console.printLine(keyText + command.label);
  }
  s_.console.printLine(std::string("more info at: ") + settings::kUserManualPage);
  waitForAnyKey();
}

}  // namespace

std::vector<GridCommand> gridCommands() {
  std::vector<GridCommand> list;
  list.reserve(kCommands.size());
  for (const Command& command : kCommands) {
    list.push_back({keyNames(command), std::string(command.label), firstModeOf(command.modes)});
  }
  return list;
}

GridMode GridBrowser(Session& s, WorkTable& table, GridMode mode, int topRow) {
  Browser browser(s, table, mode);
  return browser.run(topRow);
}

}  // namespace vorkal
