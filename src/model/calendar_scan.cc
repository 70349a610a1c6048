#include "model/calendar_scan.h"

#include <algorithm>

#include "core/text.h"
#include "model/calendar.h"

namespace vorkal {

CalendarStanding calendarStanding(WorkTable& table, int number) {
  const CalendarRows& rows = table.calendarRows();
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
  if (table.knowsCalendarRows()) return table.calendarRows().anyFixedRow(start, end);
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
    if (isMarkerRow(first) || leadsWithCalendarYear(first)) return true;
  }
  return false;
}

int calendarDayRow(WorkTable& table, int year, int month, int day) {
  const std::string marker = lowerAscii(calendarMarkerStart(year));
  const std::string date = dateText(year, month, day);
  table.seekRow(1);
  Row row;
  bool inCalendar = false;
  for (int number = 1; table.readNext(row); ++number) {
    const std::string firstCell = lowerAscii(row.empty() ? std::string() : row[0]);
    if (!inCalendar) inCalendar = contains(firstCell, marker);
    if (inCalendar && contains(firstCell, date)) return number;
  }
  return 0;
}

}  // namespace vorkal
