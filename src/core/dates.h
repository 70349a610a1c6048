#pragma once

namespace vorkal {

/// True for a leap year of the Gregorian calendar.
bool isLeapYear(int year);
/// Days of `month` (1 to 12) in `year`; 0 for a month out of range.
int monthLength(int year, int month);

}  // namespace vorkal
