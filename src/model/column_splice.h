#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/progress.h"
#include "model/calendar_rows.h"
#include "model/row_index.h"
#include "model/work_table_items.h"

namespace vorkal {

/// One column put into, or taken out of, every row of a work table.
struct ColumnSplice {
  int column = 1;           ///< from 1: the new column's place, or the column taken out
  bool insert = true;       ///< false: column `column` is taken out
  std::string_view name;    ///< the inserted column's item in row 1
  std::string_view filler;  ///< its item in every other row
};

/// What a splice found of the version it wrote.
struct SplicedRows {
  int rows = 0;
  RowIndex index;                        ///< a checkpoint every RowIndex::kStep rows
  std::optional<CalendarRows> calendar;  ///< from the new first cells, when asked for
};

/// Copies the work table `source`, rows of `columnCount` items, to `out` with `splice` made
/// in every row. Items are cut where WorkTableReader cuts them and copied as they are
/// written, quotes and all, each on a line of its own: no item is taken apart or formatted
/// again, so a row costs little more than its bytes. A row cut short by the end of the file
/// is completed with empty items. `calendar` asks for the calendar rows of the new first
/// column; `progress`, when given, follows the rows of `rowCount`.
SplicedRows spliceColumn(const std::string& source, int columnCount, const ColumnSplice& splice,
                         WorkTableWriter& out, bool calendar, Progress* progress, int rowCount);

}  // namespace vorkal
