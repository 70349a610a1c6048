/*
 * Prints the fixed calendar warning and nothing more; callers add the blank lines around it and
 * wait for a key themselves.
 */
#include "cell/calendar_notice.h"

namespace vorkal {

void CalendarDangerNotice(Console& console) {
  console.printLine("-------------------------------");
  console.printLine("Danger of duplication of dates.");
  console.printLine("The line you edit/copy/move into the calendar must not start with a year.");
  console.printLine(
      "The line you edit/copy/move into/from the calendar must not mark the calendar.");
}

}  // namespace vorkal
