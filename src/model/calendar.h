#pragma once

#include <string>
#include <string_view>

#include "core/dates.h"
#include "model/work_table_items.h"

namespace vorkal {

/// Weekday index of the 1st of January of `year` (0 = Saturday, as on 1 January 2000);
/// 0 for years before 2000.
int newYearWeekdayIndex(int year);
/// Name of weekday index 0 to 6 ("Saturday", "Sunday", "Mon" ... "Fri"); "" out of range.
const char* weekdayName(int index);

/// The start of cell 1 of the calendar's marker row, which names its year: "Calendar 2024".
std::string calendarMarkerStart(int year);
/// Cell 1 of the calendar's marker row.
std::string calendarMarkerText(int year);
/// The date as date rows write it: "2024.01.05".
std::string dateText(int year, int month, int day);
/// Cell 1 of a date row: dateText and two spaces.
std::string dateCellText(int year, int month, int day);

/// True when a row with this first cell marks the start of a calendar.
bool isMarkerRow(std::string_view firstCell);
/// True when this first cell, blanks aside, begins with a number of 2000 or more, as the
/// first cells of date rows do ("2024.01.05  "): the calendar's test of a date row.
bool leadsWithCalendarYear(std::string_view firstCell);

/// Rows of the block that writeCalendarBlock writes for `year` (379, or 380 in a leap year).
int calendarBlockRows(int year);
/// Writes the calendar of `year` as rows of `columnCount` cells: an empty row, the marker
/// row, and for every month an empty row followed by one row per day. Writes nothing when
/// `columnCount` is below 1.
void writeCalendarBlock(WorkTableWriter& out, int year, int columnCount);

}  // namespace vorkal
