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
#include "ui/key_menu_loop.h"
#include "ui/write_failure.h"

namespace vorkal {
namespace {

// What happens after a command: the later tests go on (with the key kept or cleared), a
// new frame is drawn, or the browser ends.
enum class Then { proceed, proceedClearingKey, redraw, end };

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
  void nothing() {}
  void moveUp() { passOn(rows_.moveUp()); }
  void moveDown() { passOn(rows_.moveDown()); }
  void copyBelow() { passOn(rows_.copyBelow()); }
  void copyToTop() { passOn(rows_.copyToTop()); }
  void openCopy() { rows_.openCopy(); }
  void chooseRowToCopy() { passOn(rows_.chooseRowToCopy()); }
  void choosePlace() { passOn(rows_.choosePlace()); }
  void deleteRows() { passOn(DeleteRowsFromGrid(s_, table_)); }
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
  void passOn(AfterCommand after) {
    if (after == AfterCommand::endBrowser) key_ = "9";
  }

  Session& s_;
  WorkTable& table_;
  GridMode mode_;
  std::string event_;  ///< the key event being handled; the held-key tests look at it
  std::string key_;    ///< its text for the key tests: cleared by a command, or replaced by
                       ///< the "9" that a command's wait passes on
  RowCommands rows_;
  std::string notice_;  ///< a line for below the next frame's footer
};

// The modes in which a command works.
enum class In { anyMode, normalBrowsing, copyRowStep, insertRowStep };

struct Command {
  std::array<std::string_view, 2> keys;  ///< key texts that select the command
  int heldScanCode;                      ///< an extended key that selects it too, or 0
  In modes;
  void (Browser::*action)();
  Then then;
  std::string_view label;  ///< what the help says the command does
};

// The commands in the order their tests are made.
constexpr std::array<Command, 28> kCommands{{
    {{"v"}, 0, In::normalBrowsing, &Browser::viewCell, Then::proceed, "view the cell"},
    {{"q"}, 0, In::normalBrowsing, &Browser::moveUp, Then::redraw, "move the row up"},
    {{"a"}, 0, In::normalBrowsing, &Browser::moveDown, Then::redraw, "move the row down"},
    {{"i"},
     0,
     In::normalBrowsing,
     &Browser::openCopy,
     Then::redraw,
     "copy+insert (on a date row: a free row under it)"},
    {{"\r"},
     0,
     In::copyRowStep,
     &Browser::chooseRowToCopy,
     Then::redraw,
     "copy+insert: choose the row to copy"},
    {{"\r"},
     0,
     In::insertRowStep,
     &Browser::choosePlace,
     Then::redraw,
     "copy+insert: choose the row under which the copy goes"},
    {{"d"}, 0, In::normalBrowsing, &Browser::deleteRows, Then::redraw, "delete rows"},
    {{"="}, 0, In::normalBrowsing, &Browser::copyBelow, Then::redraw, "copy the row below it"},
    {{"*"},
     0,
     In::normalBrowsing,
     &Browser::copyToTop,
     Then::redraw,
     "copy the row to the top, dated"},
    {{"f"}, 0, In::normalBrowsing, &Browser::find, Then::redraw, "find"},
    {{"1"}, keys::kRight, In::anyMode, &Browser::columnRight, Then::proceedClearingKey, "right"},
    {{"2"}, keys::kLeft, In::anyMode, &Browser::columnLeft, Then::proceedClearingKey, "left"},
    {{"3"}, keys::kDown, In::anyMode, &Browser::rowDown, Then::redraw, "down"},
    {{"4"}, keys::kUp, In::anyMode, &Browser::rowUp, Then::redraw, "up"},
    {{"5"}, 0, In::anyMode, &Browser::expandColumns, Then::redraw, "expand the columns"},
    {{"6"}, 0, In::anyMode, &Browser::cancelExpand, Then::redraw, "cancel the expansion"},
    {{"7"}, 0, In::anyMode, &Browser::lineJump, Then::redraw, "jump to a line"},
    {{"8"}, 0, In::anyMode, &Browser::togglePin, Then::redraw, "pin the column's width"},
    {{"+"}, keys::kPageDown, In::anyMode, &Browser::pageForward, Then::redraw, "page down"},
    {{"-"}, keys::kPageUp, In::anyMode, &Browser::pageBack, Then::redraw, "page up"},
    {{"c"}, 0, In::normalBrowsing, &Browser::calendarDay, Then::redraw, "today's calendar day"},
    {{"b"}, 0, In::normalBrowsing, &Browser::backup, Then::redraw, "backup"},
    {{"h"}, 0, In::normalBrowsing, &Browser::help, Then::redraw, "help"},
    {{}, keys::kHome, In::anyMode, &Browser::firstRow, Then::redraw, "first row"},
    {{}, keys::kEnd, In::anyMode, &Browser::lastRow, Then::redraw, "last row"},
    {{"u"}, 0, In::normalBrowsing, &Browser::undo, Then::redraw, "undo"},
    {{"r"}, 0, In::normalBrowsing, &Browser::redo, Then::redraw, "redo"},
    {{"9", "\r"}, 0, In::anyMode, &Browser::nothing, Then::end, "end the grid (Enter: edit/menu)"},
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
  for (const auto text : command.keys) {
    if (!text.empty()) add(text == "\r" ? "Enter" : text);
  }
  if (command.heldScanCode != 0) add(scanCodeName(command.heldScanCode));
  return names + ">";
}

GridMode firstModeOf(In modes) {
  switch (modes) {
    case In::copyRowStep:
      return GridMode::copyRow;
    case In::insertRowStep:
      return GridMode::insertRow;
    case In::normalBrowsing:
    case In::anyMode:
      break;
  }
  return GridMode::browse;
}

// Letters are compared in lower case, so "F" acts as "f".
std::string commandKey(const std::string& key) {
  return key.size() == 1 ? lowerAscii(key) : key;
}

bool selects(const Command& command, const std::string& key, const std::string& event) {
  for (const auto text : command.keys) {
    if (!text.empty() && key == text) return true;
  }
  // A held key fires even after an earlier command cleared the key text: the event being
  // handled is still that key.
  return command.heldScanCode != 0 && keys::held(event, command.heldScanCode);
}

bool allowedIn(const Command& command, GridMode mode) {
  switch (command.modes) {
    case In::normalBrowsing:
      return mode == GridMode::browse;
    case In::copyRowStep:
      return mode == GridMode::copyRow;
    case In::insertRowStep:
      return mode == GridMode::insertRow;
    case In::anyMode:
      return true;
  }
  return false;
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
  key_.clear();
  // A "9" that a command's wait passed on ends the browser before the next frame.
  while (key_ != "9") {
    drawFrame();
    // A resize or a return from a stop reads as a key that no command takes: a new frame.
    event_ = commandKey(s_.console.readFrameKey());
    key_ = event_;
    const GridMode mode = mode_;  // a command may change it; the key is tested in this one
    Then then = Then::redraw;
    for (const Command& command : kCommands) {
      if (!allowedIn(command, mode) || !selects(command, key_, event_)) continue;
      (this->*command.action)();
      then = command.then;
      if (then == Then::proceedClearingKey) key_.clear();
      if (then == Then::redraw || then == Then::end) break;
    }
    if (then == Then::end) return mode_;
  }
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
