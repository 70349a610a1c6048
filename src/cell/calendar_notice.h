#pragma once

#include "platform/console.h"

namespace vorkal {

/// Prints the four lines that warn of duplicated calendar dates.
void CalendarDangerNotice(Console& console);

}  // namespace vorkal
