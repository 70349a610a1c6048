#pragma once

#include <string>

#include "platform/clock.h"

namespace vorkal {

/// The clock's local date and time as "YYYY_MM_DD_hh_mm_ss", the part of generated file
/// names that keeps them apart; never fails.
std::string TimeStamp(const Clock& clock);

}  // namespace vorkal
