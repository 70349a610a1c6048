#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/work_table.h"
#include "platform/clock.h"

namespace vorkal {

/// Pieces of an iCalendar file: UTF-8 text in lines ended by CR LF.
namespace ical {

/// `text` as a property value: "\", ";" and "," behind a backslash, a line end as "\n";
/// other control characters (tabs aside) become spaces, which a value may not hold.
std::string escapeText(std::string_view text);

/// Appends `line` to `out` folded: lines of at most 75 bytes, each continuation line
/// starting with a space, cut only between UTF-8 characters; every line ended by CR LF.
void appendFolded(std::string& out, std::string_view line);

/// The date as a DATE value, "20240229".
std::string dateValue(int year, int month, int day);
/// The date and time as a UTC DATE-TIME value, "20240315T090507Z".
std::string utcDateTimeValue(const LocalTime& utc);

/// The day of a calendar's date row from its first cell ("2024.02.29  "): nullopt when the
/// cell holds no date of a four-digit year whose next day has one too.
struct Day {
  int year = 0;
  int month = 0;
  int day = 0;
};
std::optional<Day> dayOfDateCell(std::string_view firstCell);
/// The day after `day`.
Day nextDay(Day day);

/// The UID of the note at `place` (from 1) under `day` of the calendar `calendarName`: the
/// same for the same three across saves, so that a second import replaces the first.
std::string noteUid(std::string_view calendarName, Day day, int place);

/// One note row as an all-day event, in UTF-8 cells: SUMMARY is the first line of the first
/// non-blank cell, DESCRIPTION that cell's lines and then every other non-blank cell's,
/// one per line. Empty when every cell is blank.
std::string noteEvent(const Row& utf8Cells, Day day, int place, std::string_view calendarName,
                      std::string_view dtstamp);
/// The same appended to `out`; false, appending nothing, when every cell is blank.
bool appendNoteEvent(std::string& out, const Row& utf8Cells, Day day, int place,
                     std::string_view calendarName, std::string_view dtstamp);

}  // namespace ical

/// What writeCalendarFile did.
struct CalendarFileResult {
  int notes = 0;  ///< events written; 0: no file was written
  std::optional<Failure> failure;
};

/// The rows that hold a table's calendars, read apart from the table (see
/// WorkTable::readerAtRow), so that the calendar file can be written beside other reads of it.
struct CalendarNotes {
  std::unique_ptr<WorkTableReader> rows;  ///< at the first marker row; none: no calendar
  int columnCount = 0;
};
CalendarNotes calendarNotesOf(WorkTable& table);

/// Writes the notes under the days of the table's calendars as the iCalendar file `target`
/// (replacing it), in UTF-8 from the cells in `codePage`: one all-day event for each row
/// with text under a date row. The rows are read one at a time from the first marker row
/// on. A table without a calendar, or a calendar without notes, gives no file. `utcNow` is
/// the time of the save, `calendarName` the name under which the events are known. On a
/// failure `target` is unchanged.
CalendarFileResult writeCalendarFile(WorkTable& table, int codePage, std::string_view calendarName,
                                     const LocalTime& utcNow, const std::string& target);
/// The same from rows read apart from the table.
CalendarFileResult writeCalendarFile(CalendarNotes notes, int codePage,
                                     std::string_view calendarName, const LocalTime& utcNow,
                                     const std::string& target);

/// The name under which the notes of the table file `tableFileName` are known: the
/// X-WR-CALNAME of the calendar file beside it when that file names one, so that the name
/// follows a table from save to save; else the table file's name without ".csv".
std::string calendarNameOf(const std::string& tableFileName);

/// The calendar file's name beside a table file: its ".csv" ending becomes ".ics"
/// ("f_1.csv" gives "f_1.ics"); a name without that ending gets ".ics" added.
std::string calendarFileName(const std::string& tableFileName);

}  // namespace vorkal
