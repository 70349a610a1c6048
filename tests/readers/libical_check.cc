// Reads iCalendar files with libical, as calendar programs built on it do. For each file,
// prints one line per event: its start date (YYYYMMDD) and summary, separated by a tab.
// Exits with 1 when a file does not parse, or when libical finds anything wrong in it
// (an X-LIC-ERROR property, which it adds for a fault of the syntax or of the rules
// on which properties a component must and may have).
#include <libical/ical.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

int errorsIn(icalcomponent* component) {
  int errors = 0;
  for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY);
       p != nullptr; p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
    std::cerr << "  " << icalproperty_get_xlicerror(p) << "\n";
    ++errors;
  }
  for (icalcomponent* c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
       c != nullptr; c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
    errors += errorsIn(c);
  }
  return errors;
}

bool check(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  icalcomponent* calendar = icalparser_parse_string(text.str().c_str());
  if (calendar == nullptr || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) {
    std::cerr << path << ": not one VCALENDAR\n";
    return false;
  }
  icalrestriction_check(calendar);
  const int errors = errorsIn(calendar);
  if (errors > 0) std::cerr << path << ": " << errors << " errors\n";
  for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
       e != nullptr; e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
    const icaltimetype start = icalcomponent_get_dtstart(e);
    const icaltimetype end = icalcomponent_get_dtend(e);
    if (!start.is_date || !end.is_date) std::cerr << path << ": an event is not all-day\n";
    const char* summary = icalcomponent_get_summary(e);
    std::printf("%04d%02d%02d\t%s\n", start.year, start.month, start.day,
                summary != nullptr ? summary : "");
  }
  icalcomponent_free(calendar);
  return errors == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool good = true;
  for (int i = 1; i < argc; ++i) good = check(argv[i]) && good;
  return good ? 0 : 1;
}
