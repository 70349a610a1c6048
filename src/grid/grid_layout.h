#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "grid/cell_fitting.h"
#include "grid/grid_mode.h"
#include "model/work_table_items.h"

namespace vorkal {

/// The letters of a column number as in spreadsheets: 1 "A", 26 "Z", 27 "AA", 702 "ZZ";
/// past 702 the letters run on into the characters after "Z".
std::string columnLetters(int column);

/// The header text of a column: "C3(C) Task" for column 3 named Task.
std::string columnLabel(int column, std::string_view name);

/// The width a column is shown with: `columnWidth`, or the column's pin when that is
/// smaller; `columnWidth` for a column without an entry in `columnWidths`.
int displayWidth(const AppState& s, int column);

/// The grid's header line: the row-number field's width in blanks, "|", and the fitted
/// label and "|" of every column from `cursorColumn` on; cut to `consoleColumns` - 1.
std::string headerLine(const AppState& s);

/// One grid line: the right-aligned row number ("*" before it when `rowMark` is set and the
/// row is the cursor row), "|", and the fitted cell and "|" of every column from
/// `cursorColumn` on; missing cells show empty. Cut to `consoleColumns` - 1.
std::string rowLine(const AppState& s, int rowNumber, const Row& cells, bool rowMark);

/// The number of table rows a frame shows on a console of `consoleRows` lines (0 or more).
int tableRowsShown(int consoleRows);

/// The footer's status line with the table name and counts; holds a "\n" on a console too
/// narrow for the name and the counts on one line.
std::string statusLine(const AppState& s);

/// The row command help for cursor row `cursorRow`: one line for row 2, one for the last
/// row, one for the rows between (row 2 of a 2-row table gets two); none for row 1.
std::vector<std::string> rowCommandLines(int cursorRow, int rowCount);

/// The footer below the table rows, one entry per printed line: separator, status line,
/// key help, and the row command help while browsing (not row 1, not in another mode).
std::vector<std::string> footerLines(const AppState& s, GridMode mode);

/// The whole screen of one frame, one entry per printed line: the header line, a row line
/// for each of `rows` (the table rows from `cursorRow` on, at most `tableRowsShown` of them;
/// later ones are left out), and the footer. `rowMark` stars the cursor row.
std::vector<std::string> frameLines(const AppState& s, GridMode mode, const std::vector<Row>& rows,
                                    bool rowMark);

/// The footer as a terminal shows it to a person: footerLines() with every line wrapped at
/// its blanks to `consoleColumns` - 1 columns.
std::vector<std::string> fittedFooterLines(const AppState& s, GridMode mode);

/// The number of table rows a frame shows on a terminal that a person watches: as many as
/// tableRowsShown() gives, fewer when the header, the fitted footer and the line on which
/// the key wait stands would not fit beside them, but at least 1 while tableRowsShown()
/// gives any, so that the cursor row is always on screen.
int fittedRowsShown(const AppState& s, GridMode mode);

/// frameLines() for a terminal that a person watches: at most fittedRowsShown() table rows
/// and the fitted footer, so that the frame and the key wait's line fit on the terminal
/// whenever it has room for the header, the cursor row and the footer.
std::vector<std::string> fittedFrameLines(const AppState& s, GridMode mode,
                                          const std::vector<Row>& rows, bool rowMark);

}  // namespace vorkal
