#pragma once

#include <string>

#include "platform/clock.h"

namespace vorkal {

/// The clock's local date and time as "YYYY_MM_DD_hh_mm_ss", the part of generated file
/// names that keeps them apart; never fails.
std::string TimeStamp(const Clock& clock);

/// The name of a saved table or a backup made at the time `stamp` (see TimeStamp):
/// "f_" + `stamp` + ".csv".
std::string archiveFileName(const std::string& stamp);

}  // namespace vorkal
