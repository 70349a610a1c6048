#include "model/calendar_scan.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/calendar.h"

namespace vorkal {

namespace {

// The rows of a table that calendars fix, from one reading of its first cells.
class CalendarRows {
 public:
  // Reads the first cell of every row of `table`.
  void readFrom(WorkTable& table) {
    markers_.clear();
    yearRows_.assign(1, false);  // no row 0
    std::string first;
    table.seekRow(1);
    for (int row = 1; table.readNextFirstCell(first); ++row) {
      if (isMarkerRow(first)) markers_.push_back(row);
      yearRows_.push_back(!markers_.empty() && startsWithYear(first));
    }
  }

  int firstMarker() const { return markers_.empty() ? 0 : markers_.front(); }
  int lastMarker() const { return markers_.empty() ? 0 : markers_.back(); }
  int rowCount() const { return static_cast<int>(yearRows_.size()) - 1; }

  // The last marker row at or above row `number`; 0 when there is none.
  int markerAtOrAbove(int number) const {
    const auto after = std::upper_bound(markers_.begin(), markers_.end(), number);
    return after == markers_.begin() ? 0 : *(after - 1);
  }

  // True for a row at or below the first marker row that starts with a year.
  bool isYearRow(int number) const {
    return number >= 1 && number <= rowCount() && yearRows_[static_cast<std::size_t>(number)];
  }

  // The nearest row at or above row `number` that isYearRow(); 0 when there is none.
  int yearRowAtOrAbove(int number) const {
    if (markers_.empty()) return 0;
    for (int row = std::min(number, rowCount()); row >= firstMarker() && row >= 1; --row) {
      if (isYearRow(row)) return row;
    }
    return 0;
  }

  // True when a row from `start` to `end` is a marker row or a year row.
  bool anyFixedRow(int start, int end) const {
    const auto marker = std::lower_bound(markers_.begin(), markers_.end(), start);
    if (marker != markers_.end() && *marker <= end) return true;
    for (int row = std::max(start, firstMarker()); row <= std::min(end, rowCount()); ++row) {
      if (isYearRow(row)) return true;
    }
    return false;
  }

 private:
  std::vector<int> markers_;    ///< ascending
  std::vector<bool> yearRows_;  ///< by row number: isYearRow()
};

// A grid that moves over a table asks where row after row stands, and the answer needs the
// first cell of every row: what the reading found is kept until the table changes.
struct KeptRows {
  std::uint64_t revision = 0;  ///< the table's revision when `rows` were read; 0 for none
  CalendarRows rows;
};

KeptRows& keptRows() {
  static KeptRows kept;
  return kept;
}

const CalendarRows& calendarRows(WorkTable& table) {
  KeptRows& kept = keptRows();
  if (kept.revision != table.revision()) {
    kept.rows.readFrom(table);
    kept.revision = table.revision();
  }
  return kept.rows;
}

}  // namespace

CalendarStanding calendarStanding(WorkTable& table, int number) {
  const CalendarRows& rows = calendarRows(table);
  CalendarStanding standing;
  standing.firstMarker = rows.firstMarker();
  standing.lastMarker = rows.lastMarker();
  standing.latestMarker = rows.markerAtOrAbove(number);
  const bool isRow = number >= 1 && number <= rows.rowCount();
  standing.isMarker = isRow && standing.latestMarker == number;
  standing.isDateRow =
      standing.latestMarker > 0 && standing.latestMarker < number && rows.isYearRow(number);
  Row row;
  const int dateRow = rows.yearRowAtOrAbove(number);
  if (dateRow > 0 && table.readRow(dateRow, row)) {
    standing.datePrefix = row.front() + (row.size() > 1 ? row[1] : std::string());
  }
  table.readRow(number, standing.cells);
  return standing;
}

bool rangeTouchesCalendar(WorkTable& table, int start, int end) {
  // Every row from the first marker row down has a marker at or above it, so a row of the
  // range touches a calendar when it is a marker row or starts with a year and lies at or
  // below the first marker.
  const KeptRows& kept = keptRows();
  if (kept.revision == table.revision()) return kept.rows.anyFixedRow(start, end);
  // A deletion asks once and then changes the table: instead of every row, only the rows
  // above the first marker are looked through, for it, and then the range.
  std::string first;
  int firstMarker = 0;
  table.seekRow(1);
  for (int number = 1; number <= end && table.readNextFirstCell(first); ++number) {
    if (isMarkerRow(first)) {
      firstMarker = number;
      break;
    }
  }
  if (firstMarker == 0) return false;
  const int from = std::max(start, firstMarker);
  table.seekRow(from);
  for (int number = from; number <= end && table.readNextFirstCell(first); ++number) {
    if (isMarkerRow(first) || startsWithYear(first)) return true;
  }
  return false;
}

}  // namespace vorkal
