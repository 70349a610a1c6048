#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace vorkal {

/// The clock's local date and time as "YYYY_MM_DD_hh_mm_ss", the part of generated file
/// names that keeps them apart; never fails.
std::string TimeStamp(const Clock& clock);
/// The same of a given local date and time.
std::string TimeStamp(const LocalTime& time);
/// The second after `time`, on the wall clock (the next minute, day, month or year as needed).
LocalTime secondAfter(LocalTime time);

/// The start of the names of saved tables, backups and their pages.
inline constexpr std::string_view kArchivePrefix = "f_";

/// The name of a saved table or a backup made at the time `stamp` (see TimeStamp):
/// "f_" + `stamp` + ".csv".
std::string archiveFileName(const std::string& stamp);

/// A TimeStamp for which no file `prefix` + stamp + ending exists in the working directory,
/// for every one of `endings`, so that a new file never replaces one made in the same
/// second. When the present second's names are taken, it is the first later second whose
/// names are free, at once: changes in a row wait for no clock, and their names still sort in
/// the order the files were made (a name may then tell a time a few seconds ahead).
std::string FreeTimeStamp(const Clock& clock, std::string_view prefix,
                          std::initializer_list<std::string_view> endings);

/// The FreeTimeStamp of a new saved table or backup: no table "f_" + stamp + ".csv" exists,
/// and with `withPage` no page "f_" + stamp + ".htm" nor calendar file ".ics" either.
std::string freeArchiveStamp(const Clock& clock, bool withPage);

/// archiveFileName of a freeArchiveStamp without a page: the name of a new backup.
std::string freeArchiveName(const Clock& clock);

}  // namespace vorkal
