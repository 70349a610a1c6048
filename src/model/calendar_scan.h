#pragma once

#include "model/work_table.h"

namespace vorkal {

/// Where a row stands among the calendars of the table. The first cells of every row tell
/// it; they are read once for each state of the table.
struct CalendarStanding {
  int firstMarker = 0;     ///< the first marker row of the table; 0 when there is none
  int latestMarker = 0;    ///< the last marker row at or above the row; 0 when there is none
  int lastMarker = 0;      ///< the last marker row of the whole table; 0 when there is none
  bool isMarker = false;   ///< the row is a marker row
  bool isDateRow = false;  ///< a marker row stands above the row and the row starts with a year
  Row cells;               ///< the row's cells; empty when the table has no such row
  /// Cells 1 and 2, joined, of the nearest row at or above the row, from the first marker
  /// down, that starts with a year: the date and weekday of the day the row is filed
  /// under. Empty when there is none.
  std::string datePrefix;

  /// Marker rows and date rows are the fixed rows of a calendar.
  bool isFixed() const { return isMarker || isDateRow; }
};

/// Tells where row `number` stands.
CalendarStanding calendarStanding(WorkTable& table, int number);

/// True when a row numbered `start` to `end`, at or below a marker row, is that marker row
/// or starts with a year: the range touches a calendar's fixed rows.
bool rangeTouchesCalendar(WorkTable& table, int start, int end);

/// The row of the date `year`.`month`.`day` in the calendar of its year: the first row,
/// from the first row whose first cell holds calendarMarkerStart(year) on, whose first cell
/// holds its dateText (both in any case of A to Z). 0 when there is none.
int calendarDayRow(WorkTable& table, int year, int month, int day);

}  // namespace vorkal
