/*
 * Builds the grid's screen as plain strings from the AppState and rows handed in; nothing here
 * prints or changes that state. Header and row lines go through one column loop with the same
 * display widths, so their cell borders follow the same steps. A frame is the header line, then
 * the row lines, then the footer. The plain variants keep footer lines whole and reserve a fixed
 * number of lines around the rows, while the fitted variants wrap the footer first and give the
 * rows what is left.
 */
#include "grid/grid_layout.h"

#include <algorithm>

#include "core/file_names.h"
#include "core/text.h"
#include "platform/console.h"
#include "platform/display_text.h"

namespace vorkal {

namespace {

// The frame leaves this many console lines to the header and the footer.
constexpr int kLinesAroundTableRows = 9;

// Keeps every grid line out of the console's last column, where writing would wrap.
int lineLimit(const AppState& s) {
  // The floor of 0 matters because footerLines() turns this value into an unsigned string length.
  return std::max(0, s.consoleColumns - 1);
}

// Cuts a line to `limit` terminal columns, never inside a character.
void cutTo(std::string& line, int limit, int codePage) {
  line.resize(leadingColumns(line, limit, codePage).size());
}

// Appends `piece(column, width)`, shown with its control bytes marked, and "|" for every
// column shown, then cuts the line. Stops early once the console is full, so that a wide
// table does not fit hundreds of cells that are cut away anyway. Every fitted piece takes
// exactly its width, so the columns are counted without measuring the line.
template <typename Piece>
void appendColumns(const AppState& s, std::string& line, int lineColumns, Piece piece) {
  const int limit = lineLimit(s);
  // Columns count from 1, so a cursorColumn below 1 starts at the first column.
  for (int column = std::max(1, s.cursorColumn); column <= s.columnCount; ++column) {
    // With a limit of 79, a line starting at 6 columns and widths of 10, the count runs 17, 28,
    // 39, 50, 61, 72, 83: the seventh column is still added, the loop stops, and the final cut
    // trims the line to 79.
    if (lineColumns >= limit) break;
    const int width = displayWidth(s, column);
    line += shownText(piece(column, width));
    line += '|';
    lineColumns += std::max(0, width) + 1;
  }
  cutTo(line, limit, s.codePageNumber());
}

std::string columnName(const AppState& s, int column) {
  // Column 0 wraps round to a huge index here, so it fails the bounds test below and gives an
  // empty name.
  const auto index = static_cast<std::size_t>(column - 1);
  return index < s.columnNames.size() ? s.columnNames[index] : std::string();
}

int columnCap(const AppState& s, int column) {
  // Zero has to be refused before the cast, since it would pass the size test and then index
  // before the first entry. The result 0 also means that the column has no pin.
  if (column < 1 || static_cast<std::size_t>(column) > s.columnWidths.size()) return 0;
  return s.columnWidths[static_cast<std::size_t>(column - 1)].maxWidthCap;
}

std::string secondHelpLine(const AppState& s) {
  // Any positive pin puts the column number into the help, even one too large to narrow the
  // column: a pin on column 3 shows max-width(c3).
  if (columnCap(s, s.cursorColumn) > 0) {
    return "<arrow/3>down    <arrow/4>up       <7>jump-on         <8>max-width(c" +
           std::to_string(s.cursorColumn) + ")      <f>find      <c>calendar-day";
  }
  return "<arrow/3>down    <arrow/4>up       <7>jump-on         <8>max-width      <f>find     "
         "<c>calendar-day";
}

// For row 5 of 9 the numbers read 5>4, 5>6, 5>6 and 5>2: up, down, copy below and copy to row 2.
std::string rowCommandLine(int up, int from, int down, bool withCopyBelow) {
  const std::string n = std::to_string(from);
  std::string line = "<q>insert-up(" + n + ">" + std::to_string(up) + ")  <a>insert-down(" + n +
                     ">" + std::to_string(down) + ")  ";
  if (withCopyBelow) line += "<=>copy+insert(" + n + ">" + std::to_string(from + 1) + ")  ";
  line += "<*>copy+insert(" + n + ">2)";
  return line;
}

}  // namespace

std::string columnLetters(int column) {
  // An exact multiple of 26 leaves remainder 0, which stands for Z and takes one from the leading
  // letter. Column 28 has q 1 and r 2, giving AB; column 52 has q 2 and r 0, giving AZ; column 702
  // has q 27 and r 0, giving ZZ.
  const int q = column / 26;
  const int r = column - 26 * q;
  const auto letter = [](int code) { return std::string(1, static_cast<char>(code)); };
  if (q == 0) return letter(64 + r);
  if (q == 1) return r == 0 ? "Z" : "A" + letter(64 + r);
  if (r == 0) return letter(63 + q) + "Z";
  return letter(64 + q) + letter(64 + r);
}

std::string columnLabel(int column, std::string_view name) {
  return "C" + std::to_string(column) + "(" + columnLetters(column) + ") " + std::string(name);
}

int displayWidth(const AppState& s, int column) {
  const int cap = columnCap(s, column);
  // A pin can only narrow: with columnWidth 12, a pin of 8 gives 8, while 20 or 0 gives 12.
  return cap > 0 && cap < s.columnWidth ? cap : s.columnWidth;
}

std::string headerLine(const AppState& s) {
  const int numberWidth = std::max(0, s.rowNumberWidth);
  std::string line(static_cast<std::size_t>(numberWidth), ' ');
  line += '|';
  appendColumns(s, line, numberWidth + 1, [&s](int column, int width) {
    return fitText(columnLabel(column, columnName(s, column)), width, false, s.codePageNumber());
  });
  return line;
}

std::string rowLine(const AppState& s, int rowNumber, const Row& cells, bool rowMark) {
  std::string number = std::to_string(rowNumber);
  if (rowMark && rowNumber == s.cursorRow) number = "*" + number;
  // The field grows when the number, with its star, is longer than rowNumberWidth, so no digit is
  // cut off: "*1000" in a field of 4 takes 5.
  std::string line = fitText(number, std::max(s.rowNumberWidth, static_cast<int>(number.size())),
                             /*rightAlign=*/true);
  line += '|';
  const int codePage = s.codePageNumber();
  // The line holds only digits, blanks, a star and the bar so far, so its byte count equals its
  // terminal columns.
  appendColumns(s, line, static_cast<int>(line.size()), [&cells, codePage](int column, int width) {
    const auto index = static_cast<std::size_t>(column - 1);
    return fitCell(index < cells.size() ? std::string_view(cells[index]) : "", width, codePage);
  });
  return line;
}

int tableRowsShown(int consoleRows) {
  // A console of 25 lines leaves 16 for table rows; 9 lines or fewer leave none.
  return std::max(0, consoleRows - kLinesAroundTableRows);
}

std::string statusLine(const AppState& s) {
  std::string line = "table = " + shownFileName(s.tableName, s.codePageNumber());
  // The gap depends on terminal columns, not bytes, because a table name may hold multi-byte
  // characters.
  line += printZoneGap(displayColumns(line, s.codePageNumber()), s.consoleColumns);
  line += "  rows = " + consoleNumber(s.rowCount);
  line += "  columns = " + consoleNumber(s.columnCount);
  return line;
}

std::vector<std::string> rowCommandLines(int cursorRow, int rowCount) {
  std::vector<std::string> lines;
  if (cursorRow < 2) return lines;
  const int n = cursorRow;
  // Row 2 names itself as the target of insert-up, and the last row names itself for insert-down,
  // matching RowCommands, which leaves the cursor on that row in both cases.
  if (n == 2) lines.push_back(rowCommandLine(n, n, n + 1, true));
  if (n == rowCount) lines.push_back(rowCommandLine(n - 1, n, n, false));
  if (n > 2 && n < rowCount) lines.push_back(rowCommandLine(n - 1, n, n + 1, true));
  return lines;
}

std::vector<std::string> footerLines(const AppState& s, GridMode mode) {
  std::vector<std::string> lines{
      std::string(static_cast<std::size_t>(lineLimit(s)), '-'),
      statusLine(s),
      "<arrow/1>right   <arrow/2>left     <5>expand-columns  <6>cancel-expand  <PageUp/->  "
      "<PageDown/+>",
      secondHelpLine(s),
      "<i>copy+insert   <b>backup         <Enter>edit/menu   <v>view           <d>delete   "
      "<h>help",
  };
  if (mode == GridMode::browse && s.cursorRow > 1) {
    for (auto& line : rowCommandLines(s.cursorRow, s.rowCount)) lines.push_back(std::move(line));
  }
  return lines;
}

namespace {

std::vector<std::string> frame(const AppState& s, const std::vector<Row>& rows, bool rowMark,
                               int rowsShown, std::vector<std::string> footer) {
  std::vector<std::string> lines{headerLine(s)};
  // The first entry of the rows must be the cursor row, since numbering starts there and counts
  // up.
  const int first = std::max(s.cursorRow, 1);
  const auto shown = std::min(rows.size(), static_cast<std::size_t>(std::max(rowsShown, 0)));
  for (std::size_t i = 0; i < shown; ++i) {
    lines.push_back(rowLine(s, first + static_cast<int>(i), rows[i], rowMark));
  }
  for (auto& line : footer) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

std::vector<std::string> frameLines(const AppState& s, GridMode mode, const std::vector<Row>& rows,
                                    bool rowMark) {
  return frame(s, rows, rowMark, tableRowsShown(s.consoleRows), footerLines(s, mode));
}

std::vector<std::string> fittedFooterLines(const AppState& s, GridMode mode) {
  std::vector<std::string> lines;
  const int codePage = s.codePageNumber();
  for (const auto& line : footerLines(s, mode)) {
    for (auto& piece : wrapAtBlanks(line, lineLimit(s), codePage))
      lines.push_back(std::move(piece));
  }
  return lines;
}

int fittedRowsShown(const AppState& s, GridMode mode) {
  const int most = tableRowsShown(s.consoleRows);
  // Without this return the clamp below would get an upper bound of 0 under its lower bound of 1,
  // which std::clamp does not allow.
  if (most == 0) return 0;
  // The header, the footer and the line on which the cursor waits for the key.
  const int around = 1 + static_cast<int>(fittedFooterLines(s, mode).size()) + 1;
  // On 24 lines at most 15 rows fit; a footer wrapped to 10 lines makes 12 lines around them, so
  // 12 rows are shown. On 10 lines the same footer gives -2, raised to 1.
  return std::clamp(s.consoleRows - around, 1, most);
}

std::vector<std::string> fittedFrameLines(const AppState& s, GridMode mode,
                                          const std::vector<Row>& rows, bool rowMark) {
  // The row count and the drawn footer must come from the same state and mode, or the height
  // reserved would differ from the height used.
  return frame(s, rows, rowMark, fittedRowsShown(s, mode), fittedFooterLines(s, mode));
}

}  // namespace vorkal
