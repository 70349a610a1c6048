/*
 * Works out weekdays, and writes and recognises the rows of a year's calendar. writeCalendarBlock
 * builds its rows from calendarMarkerText, dateCellText and a running weekday index. isMarkerRow
 * and leadsWithCalendarYear tell such rows by their first cell alone, so the texts and the tests
 * have to change together.
 */
#include "model/calendar.h"

#include <cstdio>

#include "core/text.h"

namespace vorkal {

namespace {

constexpr int kFirstYear = 2000;
constexpr int kWeekdays = 7;
constexpr const char* kWeekdayNames[kWeekdays] = {"Saturday", "Sunday", "Mon", "Tue",
                                                  "Wed",      "Thu",    "Fri"};

// Leap years from year 1 to `year`.
long long leapYearsUpTo(long long year) {
  return year / 4 - year / 100 + year / 400;
}

}  // namespace

int newYearWeekdayIndex(int year) {
  if (year <= kFirstYear) return 0;
  // Counted rather than summed year by year, so that any typed year answers at once.
  const long long years = static_cast<long long>(year) - kFirstYear;
  // Leap days from 2000 up to the year before, as a year's own falls after 1 January. For 2024
  // that is 490 - 484 = 6, and (24 * 365 + 6) % 7 = 2, "Mon".
  const long long leapYears = leapYearsUpTo(year - 1LL) - leapYearsUpTo(kFirstYear - 1);
  return static_cast<int>((years * 365 + leapYears) % kWeekdays);
}

const char* weekdayName(int index) {
  if (index < 0 || index >= kWeekdays) return "";
  return kWeekdayNames[index];
}

std::string calendarMarkerStart(int year) {
  return "Calendar " + std::to_string(year);
}

std::string calendarMarkerText(int year) {
  return calendarMarkerStart(year) + " (do not delete, do not copy, do not modify)";
}

std::string dateText(int year, int month, int day) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d", year, month, day);
  return text;
}

std::string dateCellText(int year, int month, int day) {
  return dateText(year, month, day) + "  ";
}

bool isMarkerRow(std::string_view firstCell) {
  constexpr std::size_t kYearFrom = 9;  // the year of "Calendar 2024 ..." begins here
  if (!lowerAscii(firstCell.substr(0, 8)).starts_with("calendar")) return false;
  // substr throws when it starts beyond the end, so a cell too short to hold a year gets an empty
  // rest.
  const std::string_view rest = firstCell.size() > kYearFrom ? firstCell.substr(kYearFrom) : "";
  return numericValue(rest) >= kFirstYear;
}

bool leadsWithCalendarYear(std::string_view firstCell) {
  return numericValue(trimSpaces(firstCell)) >= kFirstYear;
}

// Has to follow the layout of writeCalendarBlock: for 2024, 14 + 366 = 380 rows.
int calendarBlockRows(int year) {
  constexpr int kRowsBesideDays = 2 + 12;  // empty row, marker, one separator per month
  return kRowsBesideDays + (isLeapYear(year) ? 366 : 365);
}

void writeCalendarBlock(WorkTableWriter& out, int year, int columnCount) {
  if (columnCount < 1) return;
  out.writeEmptyItems(columnCount);
  out.writeItem(calendarMarkerText(year));
  out.writeEmptyItems(columnCount - 1);
  int weekday = newYearWeekdayIndex(year);
  for (int month = 1; month <= 12; ++month) {
    out.writeEmptyItems(columnCount);
    for (int day = 1; day <= monthLength(year, month); ++day) {
      const std::string date = dateCellText(year, month, day);
      // A single column has no room for the weekday; a pair would make the row one cell too long.
      if (columnCount == 1) {
        out.writeItem(date);
      } else {
        out.writeItemPair(date, weekdayName(weekday));
        out.writeEmptyItems(columnCount - 2);
      }
      // Runs on across months: 2024 starts at 2, so 1 February gets (2 + 31) % 7 = 5, "Thu".
      weekday = (weekday + 1) % kWeekdays;
    }
  }
}

}  // namespace vorkal
