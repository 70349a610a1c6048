/*
 * Checks how the notes of a calendar become iCalendar text, first through the helpers for single
 * values (escaping, folding, date cells, file names), then through whole files. The file tests
 * build a table with a year's day rows and notes beneath them, open it in a FlowFixture and call
 * writeCalendarFile. Most then read the result back through foldedLines, eventsOf and unescaped, a
 * small reader independent of the writer, and compare events. That reader ignores the order of
 * properties, so a separate test pins the exact bytes. Notes must stand under a day row below the
 * calendar's marker to count, and a table without them must leave an existing file untouched.
 */
#include "export/icalendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "model/calendar.h"
#include "platform/code_page.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "support/flow_fixture.h"
#include "support/system_traits.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::writeFile;

// Passed to the writer as the time of the save; its digits come back unshifted in every DTSTAMP as
// 20240315T090507Z.
constexpr LocalTime kSaveTime{2024, 3, 15, 9, 5, 7};

// A line break of any kind becomes a backslash and "n", with CR LF counting as one break. A tab is
// kept, while other control characters turn into one space each, so 0x01 and 0x7F give two spaces.
// Bytes of characters beyond ASCII pass unchanged.
TEST(ICalendar, EscapesTextAndReplacesControlCharacters) {
  const struct {
    std::string text;
    std::string want;
  } cases[] = {
      {"a;b,c\\d", "a\\;b\\,c\\\\d"},
      {"one\ntwo", "one\\ntwo"},
      {"one\r\ntwo\rthree", "one\\ntwo\\nthree"},
      {"tab\there\x01\x7F", "tab\there  "},
      {"colon: \"quoted\"", "colon: \"quoted\""},
      {"\xC4\x8C"
       "a\xC5\xA1"
       "a \xE6\x97\xA5",
       "\xC4\x8C"
       "a\xC5\xA1"
       "a \xE6\x97\xA5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ical::escapeText(c.text), c.want);
  }
}

// The folded lines of `text`: each must end with CR LF, hold at most 75 bytes and, after
// the first, open with a space.
std::vector<std::string> foldedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto end = text.find("\r\n", at);
    // The loop must stop here: npos + 2 wraps round to 1, and the search would start over near the
    // front without end.
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF at byte " << at;
      break;
    }
    lines.push_back(text.substr(at, end - at));
    // Steps over both bytes of the line end. Text that ends in CR LF leaves `at` equal to its
    // size, so no empty last line is added.
    at = end + 2;
  }
  return lines;
}

bool isContinuationByte(char c) {
  // In UTF-8 the second and later bytes of a character have the form 10xxxxxx: 0xA9 gives 0x80 and
  // is one, 0xC3 gives 0xC0 and opens a character.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

TEST(ICalendar, FoldsAt75BytesBetweenCharacters) {
  const std::string twoByte = "\xC3\xA9";           // é
  const std::string threeByte = "\xE6\x97\xA5";     // 日
  const std::string fourByte = "\xF0\x9F\x98\x80";  // an emoji
  const std::string cases[] = {
      "SUMMARY:" + std::string(67, 'x'),  // exactly 75: not folded
      "SUMMARY:" + std::string(68, 'x'),
      "DESCRIPTION:x" +
          [&] {
            // The prefix has 13 bytes, so 62 remain on the first line for exactly 31 characters;
            // after the space of a continuation, 74 bytes hold exactly 37. Lines can therefore be
            // filled to 75.
            std::string s;
            for (int i = 0; i < 1999; ++i) s += twoByte;
            return s;
          }(),
      "DESCRIPTION:" +
          [&] {
            // Here the limit falls inside a character: of the 74 bytes after a continuation's
            // space, 24 characters take 72 and a 25th would need 75, so a full line ends at 73
            // bytes.
            std::string s;
            for (int i = 0; i < 700; ++i) s += threeByte;
            return s;
          }(),
      "DESCRIPTION:ab" +
          [&] {
            // With a prefix of 14 bytes the first line takes 15 characters and ends at 74 bytes,
            // since the next character would reach 78.
            std::string s;
            for (int i = 0; i < 300; ++i) s += fourByte;
            return s;
          }(),
  };
  for (const auto& line : cases) {
    SCOPED_TRACE(line.size());
    std::string out;
    ical::appendFolded(out, line);
    const auto lines = foldedLines(out);
    std::string unfolded;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 75u);
      if (i == 0) {
        unfolded = lines[i];
        continue;
      }
      ASSERT_EQ(lines[i].front(), ' ');
      // A continuation has to carry text besides its space; the next check looks at the first byte
      // of that text.
      ASSERT_GT(lines[i].size(), 1u);
      EXPECT_FALSE(isContinuationByte(lines[i][1])) << "line " << i << " opens inside a character";
      // A line full up to a cut character is at most 3 bytes short.
      if (i + 1 < lines.size()) {
        EXPECT_GE(lines[i].size(), 72u);
      }
      // Just the one space added by folding is removed, so spaces belonging to the text itself
      // survive the comparison below.
      unfolded += lines[i].substr(1);
    }
    EXPECT_EQ(unfolded, line);
    // Checked in both directions: 75 bytes must stay on one line, and 76 must be folded.
    EXPECT_EQ(lines.size() == 1, line.size() <= 75);
  }
}

// Spaces before the date and text set off by a space after it are accepted, but a letter directly
// behind the date is not. Month and day need two digits, the year four, and the day must exist in
// that year.
TEST(ICalendar, ReadsTheDayOfADateRow) {
  const struct {
    std::string cell;
    bool valid;
    std::string date;
    std::string next;
  } cases[] = {
      {"2024.02.29  ", true, "20240229", "20240301"},
      {"2023.02.28  ", true, "20230228", "20230301"},
      {"2025.12.31  ", true, "20251231", "20260101"},
      {"2025.01.01", true, "20250101", "20250102"},
      {"  2100.03.01  Mon", true, "21000301", "21000302"},
      {"2023.02.29  ", false, "", ""},  // not a leap year
      {"2100.02.29  ", false, "", ""},  // nor is 2100
      {"2024.13.01  ", false, "", ""},
      {"2024.00.10  ", false, "", ""},
      {"2024.1.05  ", false, "", ""},
      {"2024.01.05x", false, "", ""},
      {"2025 plans", false, "", ""},
      {"12024.01.05  ", false, "", ""},  // a year of five digits has no DATE value
      {"9999.12.31  ", false, "", ""},   // nor has the day after it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    const auto day = ical::dayOfDateCell(c.cell);
    ASSERT_EQ(day.has_value(), c.valid);
    // A refused cell has no day to dereference; the assertion above has already compared the
    // refusal with what the case wants.
    if (!day) continue;
    EXPECT_EQ(ical::dateValue(day->year, day->month, day->day), c.date);
    // The day after matters because it becomes the event's end: 2024.02.29 must lead to 20240301
    // and 2025.12.31 to 20260101.
    const auto next = ical::nextDay(*day);
    EXPECT_EQ(ical::dateValue(next.year, next.month, next.day), c.next);
  }
}

// Just the last ".csv" is replaced, in either case of letters, so "Plan.csv.csv" keeps its inner
// one; a name without the extension has ".ics" appended.
TEST(ICalendar, NamesTheFileBesideTheTable) {
  EXPECT_EQ(calendarFileName("f_2024_03_15_09_05_07.csv"), "f_2024_03_15_09_05_07.ics");
  EXPECT_EQ(calendarFileName("Plan.csv.csv"), "Plan.csv.ics");
  EXPECT_EQ(calendarFileName("Plan.CSV"), "Plan.ics");
  EXPECT_EQ(calendarFileName("plain"), "plain.ics");
}

// ---- Whole files ----

struct Note {
  std::string date;  ///< "2024.02.29": the note goes under this day's row
  Row cells;
};

// A table of two columns with a calendar for `year` and `notes` under their days.
std::vector<Row> tableWithCalendar(int year, const std::vector<Note>& notes) {
  // The filled row above the marker is there to show that text before the calendar yields no
  // event.
  std::vector<Row> rows{
      {"Note", "More"}, {"before the calendar", "x"}, {"", ""}, {calendarMarkerText(year), ""}};
  for (int month = 1; month <= 12; ++month) {
    // From February on, this blank row stands under the last day of the month before, so each such
    // table also checks that blank rows are not counted as notes.
    rows.push_back({"", ""});
    for (int day = 1; day <= monthLength(year, month); ++day) {
      rows.push_back({dateCellText(year, month, day), "Mon"});
      for (const auto& note : notes) {
        // Notes of one day keep their order in the list. A note whose date does not occur in
        // `year` matches no row and is silently left out.
        if (note.date == dateText(year, month, day)) rows.push_back(note.cells);
      }
    }
  }
  return rows;
}

// What a case wants of an event.
struct Want {
  std::string start;
  // The end of an all-day event is exclusive in iCalendar: a note of 20240315 ends on 20240316.
  std::string end;
  // The first line of the note alone; the description repeats it and adds the rest.
  std::string summary;
  std::string description;
};

// These two are kept out of Want because the cases don't list them: the stamp is the same for a
// whole save, and identifiers have tests of their own.
struct Event : Want {
  std::string uid;
  std::string dtstamp;
};

std::string unescaped(const std::string& value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Each backslash is taken together with the character after it, in one pass. An escaped
    // backslash followed by "n" thus stays a backslash and an "n" instead of turning into a line
    // break. A lone backslash at the end is kept.
    if (value[i] == '\\' && i + 1 < value.size()) {
      ++i;
      text += value[i] == 'n' ? '\n' : value[i];
    } else {
      text += value[i];
    }
  }
  return text;
}

// The events of an iCalendar text, read as a reader would: lines unfolded, values
// unescaped. Checks the frame of the file on the way.
std::vector<Event> eventsOf(const std::string& text) {
  std::vector<std::string> lines;
  for (const auto& line : foldedLines(text)) {
    EXPECT_LE(line.size(), 75u) << line;
    // Unfolding comes before any splitting or unescaping, since a fold may fall inside a
    // property's name or between a backslash and its character.
    if (!line.empty() && line.front() == ' ' && !lines.empty()) {
      lines.back() += line.substr(1);
    } else {
      lines.push_back(line);
    }
  }
  EXPECT_GE(lines.size(), 4u);
  // EXPECT does not leave the function, and front() and back() below need lines. Four is the least
  // a file can have here: begin, version, product and end.
  if (lines.size() < 4) return {};
  EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
  EXPECT_EQ(lines.back(), "END:VCALENDAR");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "VERSION:2.0"), lines.end());
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("PRODID:"); }));
  std::vector<Event> events;
  for (const auto& line : lines) {
    // The first colon ends the name, so colons in a note's text stay in the value.
    const auto colon = line.find(':');
    const std::string name = line.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
    if (line == "BEGIN:VEVENT") events.emplace_back();
    // Properties ahead of the first event belong to the calendar itself and are passed over.
    if (events.empty()) continue;
    Event& e = events.back();
    // The parameter is part of the compared name, so a start written with a time of day would
    // leave the field empty and fail the case.
    if (name == "DTSTART;VALUE=DATE") e.start = value;
    if (name == "DTEND;VALUE=DATE") e.end = value;
    if (name == "SUMMARY") e.summary = unescaped(value);
    if (name == "DESCRIPTION") e.description = unescaped(value);
    if (name == "UID") e.uid = value;
    if (name == "DTSTAMP") e.dtstamp = value;
  }
  return events;
}

// Where the reader test (tests/export/icalendar_readers.py) wants the files kept.
void keepForReaders(const std::string& name, const std::string& file,
                    const std::vector<Want>& want) {
  const auto directory = environmentVariable("VORKAL_ICS_CASES");
  // Without the variable an ordinary run keeps nothing.
  if (!directory) return;
  writeFile(*directory + "/" + name + ".ics", fileText(file));
  // One line per event, its start and its summary parted by a tab. It is built from what the case
  // wants, not from what eventsOf read, so other readers are compared with the same expectation.
  std::string expected;
  for (const auto& e : want) {
    std::string summary = e.summary;
    expected += e.start + "\t" + summary + "\n";
  }
  writeFile(*directory + "/" + name + ".expected", expected);
}

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(ICalendarFile, WritesOneAllDayEventPerNoteUnderItsDay) {
  const std::string longNote = "x" + repeated("\xC3\xA9", 1999) + "y";  // 4000 bytes, é
  struct Case {
    std::string name;
    int codePage;
    int year;
    std::vector<Note> notes;
    std::vector<Want> want;
  };
  // Two spaces inside a cell part the lines of a note, and a filled second column adds another.
  // "first  second line" beside "with more" gives the summary "first" and a description of three
  // lines. Expected text is UTF-8 whatever the table's code page.
  const std::vector<Case> cases = {
      {"punctuation",
       65001,
       2024,
       {{"2024.03.15", {"Buy milk; eggs, bread \\ jam", ""}}},
       {{"20240315", "20240316", "Buy milk; eggs, bread \\ jam", "Buy milk; eggs, bread \\ jam"}}},
      {"accents_and_cjk",
       65001,
       2024,
       {{"2024.06.01",
         {"\xC4\x8C"
          "a\xC5\xA1"
          "a caf\xC3\xA9  \xE6\x97\xA5\xE6\x9C\xAC  ",
          "r\xC3\xA9sum\xC3\xA9"}}},
       {{"20240601", "20240602",
         "\xC4\x8C"
         "a\xC5\xA1"
         "a caf\xC3\xA9",
         "\xC4\x8C"
         "a\xC5\xA1"
         "a caf\xC3\xA9\n\xE6\x97\xA5\xE6\x9C\xAC\nr\xC3\xA9sum\xC3\xA9"}}},
      {"note_of_4000_bytes",
       65001,
       2024,
       {{"2024.07.04", {longNote, ""}}},
       {{"20240704", "20240705", longNote, longNote}}},
      {"several_notes_under_one_day",
       1252,
       2024,
       {{"2024.03.15", {"first  second line", "with more"}},
        {"2024.03.15", {"", "only in column 2"}},
        {"2024.03.15", {"  ", "  "}},  // blank: no note
        {"2024.03.15", {"third", ""}}},
       {{"20240315", "20240316", "first", "first\nsecond line\nwith more"},
        {"20240315", "20240316", "only in column 2", "only in column 2"},
        {"20240315", "20240316", "third", "third"}}},
      {"leap_day",
       1252,
       2024,
       {{"2024.02.28", {"eve", ""}}, {"2024.02.29", {"leap", ""}}},
       {{"20240228", "20240229", "eve", "eve"}, {"20240229", "20240301", "leap", "leap"}}},
      {"first_and_last_day_of_the_year",
       1252,
       2025,
       {{"2025.01.01", {"new year", ""}}, {"2025.12.31", {"old year", ""}}},
       {{"20250101", "20250102", "new year", "new year"},
        {"20251231", "20260101", "old year", "old year"}}},
      // 0x9A is "š" and 0xE8 "č" in code page 1250.
      {"code_page_1250",
       1250,
       2024,
       {{"2024.05.01",
         {"\x9Aljivo  \xE8"
          "aj",
          ""}}},
       {{"20240501", "20240502", "\xC5\xA1ljivo",
         "\xC5\xA1ljivo\n\xC4\x8D"
         "aj"}}},
      // 0xD6D0 0xCEC4 is "中文" in GB18030; 0x81308130 is U+0080, of four bytes.
      {"code_page_54936",
       54936,
       2024,
       {{"2024.10.01", {"\xD6\xD0\xCE\xC4  \x81\x30\x81\x30", ""}}},
       {{"20241001", "20241002", "\xE4\xB8\xAD\xE6\x96\x87",
         "\xE4\xB8\xAD\xE6\x96\x87\n\xC2\x80"}}},
  };
  const std::vector<int> convertible = convertibleCodePages();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::find(convertible.begin(), convertible.end(), c.codePage) == convertible.end() ||
        (c.codePage == 54936 && !testing::systemConverts(54936))) {
      // Wine has no GB18030.
      std::cout << "code page " << c.codePage << " cannot be converted here: case skipped\n";
      // Leaves out this case alone; skipping the test itself would drop the cases after it too.
      continue;
    }
    FlowFixture fixture;
    fixture.openTable(tableWithCalendar(c.year, c.notes));
    const auto written =
        writeCalendarFile(fixture.workTable(), c.codePage, "plan", kSaveTime, "f_1.ics");
    ASSERT_EQ(written.failure, std::nullopt);
    EXPECT_EQ(written.notes, static_cast<int>(c.want.size()));
    const auto events = eventsOf(fileText("f_1.ics"));
    // The loop indexes both lists, so their sizes have to agree first. Events are expected in the
    // order of the table's rows.
    ASSERT_EQ(events.size(), c.want.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].start, c.want[i].start);
      EXPECT_EQ(events[i].end, c.want[i].end);
      EXPECT_EQ(events[i].summary, c.want[i].summary);
      EXPECT_EQ(events[i].description, c.want[i].description);
      EXPECT_EQ(events[i].dtstamp, "20240315T090507Z");
    }
    keepForReaders(c.name, "f_1.ics", c.want);
  }
}

// Pins what eventsOf does not look at: the order of properties, the product line and TRANSP. The
// note's backslash before two spaces shows both escapes side by side, a doubled backslash followed
// by a backslash and "n".
TEST(ICalendarFile, WritesTheseBytesOnEverySystem) {
  FlowFixture fixture;
  fixture.openTable(tableWithCalendar(2024, {{"2024.02.29", {"a; b, c\\  line 2", "more"}}}));
  ASSERT_EQ(writeCalendarFile(fixture.workTable(), 1250, "plan", kSaveTime, "f_1.ics").notes, 1);
  EXPECT_EQ(fileText("f_1.ics"),
            "BEGIN:VCALENDAR\r\n"
            "VERSION:2.0\r\n"
            "PRODID:-//vorkal//vorkal_free_01_007 notes//EN\r\n"
            "CALSCALE:GREGORIAN\r\n"
            "X-WR-CALNAME:plan\r\n"
            "BEGIN:VEVENT\r\n"
            "UID:" +
                ical::noteUid("plan", {2024, 2, 29}, 1) +
                "\r\n"
                "DTSTAMP:20240315T090507Z\r\n"
                "DTSTART;VALUE=DATE:20240229\r\n"
                "DTEND;VALUE=DATE:20240301\r\n"
                "SUMMARY:a\\; b\\, c\\\\\r\n"
                "DESCRIPTION:a\\; b\\, c\\\\\\nline 2\\nmore\r\n"
                "TRANSP:TRANSPARENT\r\n"
                "END:VEVENT\r\n"
                "END:VCALENDAR\r\n");
  // The expected file above calls noteUid too and would follow any change to it. This literal
  // fixes the value, because a calendar program recognises an event it already holds by its UID.
  EXPECT_EQ(ical::noteUid("plan", {2024, 2, 29}, 1), "308ee31bf416fe2e-20240229-1@vorkal");
}

// Having nothing to write is no failure: the count is 0 and no error is reported. In the first
// case a row that looks like a date is no day, as no marker stands above it.
TEST(ICalendarFile, WritesNoFileWithoutACalendarOrWithoutNotes) {
  const struct {
    std::string name;
    std::vector<Row> rows;
  } cases[] = {
      {"no calendar", {{"Note", "More"}, {"2024.01.05  ", "a date-like row"}, {"text", ""}}},
      {"no notes", tableWithCalendar(2024, {})},
      {"only blank rows under days", tableWithCalendar(2024, {{"2024.01.05", {" ", "   "}}})},
      // Rows under the marker before the first day, and under a row that starts with a year
      // but is no date, are under no day.
      {"no day above",
       {{"Note", "More"},
        {calendarMarkerText(2024), ""},
        {"under the marker", ""},
        {"2024 plans", ""},
        {"under a year that is no date", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowFixture fixture;
    fixture.openTable(c.rows);
    writeFile("f_1.ics", "earlier");
    // Counted after the earlier file is written, so an equal number afterwards means that nothing
    // was added beside it.
    const auto filesBefore = listFiles(".").size();
    const auto written = writeCalendarFile(fixture.workTable(), 1250, "plan", kSaveTime, "f_1.ics");
    EXPECT_EQ(written.notes, 0);
    EXPECT_EQ(written.failure, std::nullopt);
    EXPECT_EQ(fileText("f_1.ics"), "earlier");
    EXPECT_EQ(listFiles(".").size(), filesBefore) << "no temporary file is left";
  }
}

// Identifiers depend on the calendar's name, the day and the note's place under that day, but not
// on the time of the save. Two notes under 2024.03.15 must differ, and so must the same notes
// saved as "plan" and as "home".
TEST(ICalendarFile, KeepsEachNotesUidAcrossSavesAndTellsNotesApart) {
  FlowFixture fixture;
  fixture.openTable(tableWithCalendar(
      2024,
      {{"2024.03.15", {"one", ""}}, {"2024.03.15", {"two", ""}}, {"2024.03.16", {"three", ""}}}));
  writeCalendarFile(fixture.workTable(), 1250, "plan", kSaveTime, "a.ics");
  writeCalendarFile(fixture.workTable(), 1250, "plan", {2025, 1, 1, 0, 0, 0}, "b.ics");
  writeCalendarFile(fixture.workTable(), 1250, "home", kSaveTime, "c.ics");
  auto uids = [](const std::string& file) {
    std::vector<std::string> found;
    for (const auto& e : eventsOf(fileText(file))) found.push_back(e.uid);
    return found;
  };
  const auto a = uids("a.ics");
  // Guards the comparisons below, which would also hold for empty lists.
  ASSERT_EQ(a.size(), 3u);
  EXPECT_NE(fileText("a.ics"), fileText("b.ics"));  // the save's time differs
  EXPECT_EQ(uids("b.ics"), a);
  std::vector<std::string> all = a;
  for (const auto& uid : uids("c.ics")) all.push_back(uid);
  // std::unique finds equal neighbours only, so the six identifiers are sorted first; it returns
  // the end when none repeats.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::unique(all.begin(), all.end()), all.end()) << "two notes share a UID";
}

TEST(ICalendarFile, TakesTheCalendarNameFromTheFileBesideTheOpenedTable) {
  FlowFixture fixture;
  fixture.openTable(tableWithCalendar(2024, {{"2024.03.15", {"one", ""}}}));
  // No .ics file has been written yet at this point, so the name comes from the table's own file
  // name.
  EXPECT_EQ(calendarNameOf("plan.csv"), "plan");
  // A save of plan.csv keeps its name; opening the save later finds it there.
  writeCalendarFile(fixture.workTable(), 1250, "plan, my; \xC4\x8D" + std::string(80, 'n'),
                    kSaveTime, "f_1.ics");
  // The name holds a comma and a semicolon, and with its property it is longer than 75 bytes, so
  // reading it back has to undo both the escapes and the folds.
  EXPECT_EQ(calendarNameOf("f_1.csv"), "plan, my; \xC4\x8D" + std::string(80, 'n'));
  writeFile("f_2.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
  // A calendar file that states no name falls back to the table's name, as if the file were
  // absent.
  EXPECT_EQ(calendarNameOf("f_2.csv"), "f_2");
}

}  // namespace
}  // namespace vorkal
