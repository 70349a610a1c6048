#include "model/calendar_scan.h"

#include <algorithm>

#include "model/calendar.h"

namespace vorkal {

CalendarStanding calendarStanding(WorkTable& table, int number) {
  // Only first cells tell calendar rows: the others are skipped, not kept. The two rows
  // wanted whole are read at the end.
  CalendarStanding standing;
  std::string first;
  int dateRow = 0;  // the nearest row at or above `number`, from the first marker, with a year
  table.seekRow(1);
  for (int current = 1; table.readNextFirstCell(first); ++current) {
    if (isMarkerRow(first)) {
      if (standing.firstMarker == 0) standing.firstMarker = current;
      standing.lastMarker = current;
      if (current <= number) standing.latestMarker = current;
    }
    if (standing.firstMarker > 0 && current <= number && startsWithYear(first)) dateRow = current;
    if (current == number) {
      standing.isMarker = standing.latestMarker == number;
      standing.isDateRow =
          standing.latestMarker > 0 && standing.latestMarker < number && startsWithYear(first);
    }
  }
  Row row;
  if (dateRow > 0 && table.readRow(dateRow, row)) {
    standing.datePrefix = row.front() + (row.size() > 1 ? row[1] : std::string());
  }
  table.readRow(number, standing.cells);
  return standing;
}

bool rangeTouchesCalendar(WorkTable& table, int start, int end) {
  // Every row from the first marker row down has a marker at or above it, so a row of the
  // range touches a calendar when it is a marker row or starts with a year and lies at or
  // below the first marker. Rows above the first marker are only looked through for it.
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
