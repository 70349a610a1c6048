#pragma once

#include <string_view>
#include <vector>

namespace vorkal {

/// The rows of a table that calendars fix, as told by the first cells of its rows: its
/// marker rows, and the rows that start with a year. It is built row by row and follows a
/// change of rows from the first cells of the rows that came in, so that the table is not
/// read again.
class CalendarRows {
 public:
  /// Adds the next row, whose first cell is `firstCell`.
  void add(std::string_view firstCell);
  /// Replaces rows `first` to `first` + `count` - 1 by the rows of `added`.
  void splice(int first, int count, const CalendarRows& added);

  int firstMarker() const { return markers_.empty() ? 0 : markers_.front(); }
  int lastMarker() const { return markers_.empty() ? 0 : markers_.back(); }
  int rowCount() const { return static_cast<int>(startsWithYear_.size()) - 1; }

  /// The last marker row at or above row `number`; 0 when there is none.
  int markerAtOrAbove(int number) const;
  /// True for a row at or below the first marker row that starts with a year.
  bool isYearRow(int number) const;
  /// The nearest row at or above row `number` that isYearRow(); 0 when there is none.
  int yearRowAtOrAbove(int number) const;
  /// True when a row from `start` to `end` is a marker row or a year row.
  bool anyFixedRow(int start, int end) const;

 private:
  std::vector<int> markers_;                 ///< ascending
  std::vector<bool> startsWithYear_{false};  ///< by row number; no row 0
};

}  // namespace vorkal
