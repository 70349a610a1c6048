#pragma once

#include <string>
#include <vector>

namespace vorkal {

/// The width at which a grid column is pinned (0: not pinned).
struct ColumnWidth {
  int maxWidthCap = 0;
};

/// The program's state: the start-up fields, the open table and the grid's settings.
/// Row and column numbers are 1-based, as the user sees them; row 1 holds the column names.
struct AppState {
  // Start-up.
  std::string siteAddress;
  std::string workDir;
  std::string codePage;  ///< "1250" to "1258", "54936" or "65001"; empty before the selection
  std::string chosenTable;
  std::string chosenFile;  ///< the file `chosenTable` opens, its case kept; empty: look it up

  // The open table.
  std::string tableName;
  int columnCount = 0;
  int rowCount = 0;
  int cursorRow = 0;
  int cursorColumn = 0;
  int savedRow = 0;

  // The grid.
  int consoleColumns = 0;
  int consoleRows = 0;
  int rowNumberWidth = 0;
  int columnWidth = 0;
  int defaultColumnWidth = 0;

  /// The cells of row 1, one per column (index 0 is column 1).
  std::vector<std::string> columnNames;
  /// Display widths and pins, one per column (index 0 is column 1).
  std::vector<ColumnWidth> columnWidths;

  /// `codePage` as a number, 0 when none is chosen.
  int codePageNumber() const;
};

}  // namespace vorkal
