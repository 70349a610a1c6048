/*
 * Remembers which rows are markers and which start with a year, so that questions about calendar
 * rows need no read of the table. Both lists go by row numbers from 1 and have to change together,
 * as add and splice do; the binary searches rely on the markers being ascending.
 */
#include "model/calendar_rows.h"

#include <algorithm>

#include "model/calendar.h"

namespace vorkal {

void CalendarRows::add(std::string_view firstCell) {
  startsWithYear_.push_back(leadsWithCalendarYear(firstCell));
  // The push above has already counted this row, so rowCount() is its number.
  if (isMarkerRow(firstCell)) markers_.push_back(rowCount());
}

void CalendarRows::splice(int first, int count, const CalendarRows& added) {
  // Replacing rows 5 to 7 by one row gives a shift of -2: a marker at row 9 moves to 7.
  const int shift = added.rowCount() - count;
  const auto from = std::lower_bound(markers_.begin(), markers_.end(), first);
  const auto to = std::lower_bound(from, markers_.end(), first + count);
  std::vector<int> markers(markers_.begin(), from);
  for (const int marker : added.markers_) markers.push_back(first - 1 + marker);
  for (auto marker = to; marker != markers_.end(); ++marker) markers.push_back(*marker + shift);
  markers_ = std::move(markers);

  const auto at = startsWithYear_.begin() + first;
  startsWithYear_.erase(at, at + count);
  // Leaves out the unused slot 0 of `added`; the position is worked out anew because erase
  // invalidates `at`.
  startsWithYear_.insert(startsWithYear_.begin() + first, added.startsWithYear_.begin() + 1,
                         added.startsWithYear_.end());
}

int CalendarRows::markerAtOrAbove(int number) const {
  const auto after = std::upper_bound(markers_.begin(), markers_.end(), number);
  return after == markers_.begin() ? 0 : *(after - 1);
}

bool CalendarRows::isYearRow(int number) const {
  return !markers_.empty() && number >= firstMarker() && number <= rowCount() &&
         startsWithYear_[static_cast<std::size_t>(number)];
}

int CalendarRows::yearRowAtOrAbove(int number) const {
  if (markers_.empty()) return 0;
  for (int row = std::min(number, rowCount()); row >= firstMarker() && row >= 1; --row) {
    if (isYearRow(row)) return row;
  }
  return 0;
}

bool CalendarRows::anyFixedRow(int start, int end) const {
  const auto marker = std::lower_bound(markers_.begin(), markers_.end(), start);
  if (marker != markers_.end() && *marker <= end) return true;
  // Without markers this finds nothing, as isYearRow is then false for every row.
  for (int row = std::max(start, firstMarker()); row <= std::min(end, rowCount()); ++row) {
    if (isYearRow(row)) return true;
  }
  return false;
}

}  // namespace vorkal
