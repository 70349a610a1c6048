#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace vorkal {

/// The clock's local date and time as "YYYY_MM_DD_hh_mm_ss", the part of generated file
/// names that keeps them apart; never fails.
std::string TimeStamp(const Clock& clock);

/// The start of the names of saved tables, backups and their pages.
inline constexpr std::string_view kArchivePrefix = "f_";

/// The name of a saved table or a backup made at the time `stamp` (see TimeStamp):
/// "f_" + `stamp` + ".csv".
std::string archiveFileName(const std::string& stamp);

/// A TimeStamp for which no file `prefix` + stamp + ending exists in the working directory,
/// for every one of `endings`: when the present second's name is taken, it waits for the
/// next second, so that a new file never replaces one made in the same second.
std::string FreeTimeStamp(const Clock& clock, std::string_view prefix,
                          std::initializer_list<std::string_view> endings);

/// The FreeTimeStamp of a new saved table or backup: no table "f_" + stamp + ".csv" exists,
/// and with `withPage` no page "f_" + stamp + ".htm" nor calendar file ".ics" either.
std::string freeArchiveStamp(const Clock& clock, bool withPage);

/// archiveFileName of a freeArchiveStamp without a page: the name of a new backup.
std::string freeArchiveName(const Clock& clock);

}  // namespace vorkal
