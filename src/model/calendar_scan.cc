#include "model/calendar_scan.h"

#include "model/calendar.h"

namespace vorkal {

CalendarStanding calendarStanding(WorkTable& table, int number) {
  CalendarStanding standing;
  Row row;
  table.seekRow(1);
  for (int current = 1; table.readNext(row); ++current) {
    if (isMarkerRow(row.front())) {
      if (standing.firstMarker == 0) standing.firstMarker = current;
      standing.lastMarker = current;
      if (current <= number) standing.latestMarker = current;
    }
    if (standing.firstMarker > 0 && current <= number && startsWithYear(row.front())) {
      standing.datePrefix = row.front() + (row.size() > 1 ? row[1] : std::string());
    }
    if (current == number) {
      standing.cells = row;
      standing.isMarker = standing.latestMarker == number;
      standing.isDateRow = standing.latestMarker > 0 && standing.latestMarker < number &&
                           startsWithYear(row.front());
    }
  }
  return standing;
}

bool rangeTouchesCalendar(WorkTable& table, int start, int end) {
  Row row;
  int latestMarker = 0;
  table.seekRow(1);
  for (int number = 1; table.readNext(row); ++number) {
    const std::string& firstCell = row.front();
    if (isMarkerRow(firstCell)) latestMarker = number;
    if (latestMarker == 0 || number < start || number > end) continue;
    if (number == latestMarker || startsWithYear(firstCell)) return true;
  }
  return false;
}

}  // namespace vorkal
