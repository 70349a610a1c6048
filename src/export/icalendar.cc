#include "export/icalendar.h"

#include <cstdint>
#include <cstdio>

#include "core/text.h"
#include "model/calendar.h"
#include "model/cell_lines.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace vorkal {
namespace ical {
namespace {

// Content lines longer than this many bytes are folded.
constexpr std::size_t kLineLimit = 75;
constexpr std::string_view kLineEnd = "\r\n";

bool isBlank(std::string_view text) {
  return trimSpaces(text).empty();
}

int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The lines of a cell as an event shows them (into `lines`, whose memory is reused): blank
// lines inside kept empty, blank lines around them dropped (an edited cell ends with one).
void shownLines(std::string_view cell, std::vector<std::string_view>& lines) {
  cellDocumentLineViews(cell, lines);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
}

// Appends `value` as `digits` decimal digits, zeros in front.
void appendDigits(std::string& out, int value, int digits) {
  char text[16];
  for (int i = digits - 1; i >= 0; --i) {
    text[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(text, static_cast<std::size_t>(digits));
}

void appendDate(std::string& out, int year, int month, int day) {
  appendDigits(out, year, 4);
  appendDigits(out, month, 2);
  appendDigits(out, day, 2);
}

// Bytes of the UTF-8 character that begins with `lead` (1 for a byte that begins none).
std::size_t characterLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// What stands for the byte at `i` in a TEXT value; empty when it stands for itself.
std::string_view escapeOf(std::string_view text, std::size_t i) {
  const char c = text[i];
  switch (c) {
    case '\\':
      return "\\\\";
    case ';':
      return "\\;";
    case ',':
      return "\\,";
    case '\n':
    case '\r':  // CR LF and a lone CR are both one line end
      return "\\n";
    default: {
      const auto byte = static_cast<unsigned char>(c);
      return (byte < 0x20 && c != '\t') || byte == 0x7F ? " " : "";
    }
  }
}

// One content line, folded as it is written: a character that would pass the limit goes to
// a continuation line; every event is made this way, without a text per property.
class ContentLine {
 public:
  explicit ContentLine(std::string& out) : out_(out) {}
  ~ContentLine() { out_.append(kLineEnd); }
  ContentLine(const ContentLine&) = delete;
  ContentLine& operator=(const ContentLine&) = delete;

  /// Writes bytes as they are.
  void raw(std::string_view bytes) {
    if (used_ + bytes.size() <= kLineLimit) {
      out_.append(bytes);
      used_ += bytes.size();
      return;
    }
    // Whole characters up to the limit at a time, then a continuation line.
    while (!bytes.empty()) {
      std::size_t fits = 0;
      while (fits < bytes.size()) {
        const std::size_t length =
            std::min(characterLength(static_cast<unsigned char>(bytes[fits])), bytes.size() - fits);
        if (used_ + fits + length > kLineLimit) break;
        fits += length;
      }
      out_.append(bytes.substr(0, fits));
      used_ += fits;
      bytes.remove_prefix(fits);
      if (!bytes.empty()) {
        out_.append(kLineEnd).append(" ");
        used_ = 1;  // the space that opens a continuation line counts
      }
    }
  }
  /// Writes `text` as a TEXT value (see escapeText).
  void text(std::string_view text) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::string_view escaped = escapeOf(text, i);
      if (escaped.empty()) continue;
      raw(text.substr(plain, i - plain));
      raw(escaped);
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      plain = i + 1;
    }
    raw(text.substr(plain));
  }
  /// Writes the lines of a cell as one TEXT value, "\n" between them.
  void lines(const std::vector<std::string_view>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) raw("\\n");
      text(lines[i]);
    }
  }

 private:
  std::string& out_;
  std::size_t used_ = 0;
};

// FNV-1a: the same on every system and build, so that identifiers survive an update.
std::uint64_t hashOf(std::string_view text, std::uint64_t hash = 14695981039346656037ULL) {
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

}  // namespace

std::string escapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view escaped = escapeOf(text, i);
    if (escaped.empty()) {
      out += text[i];
      continue;
    }
    out += escaped;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

void appendFolded(std::string& out, std::string_view line) {
  ContentLine(out).raw(line);
}

std::string dateValue(int year, int month, int day) {
  std::string value;
  appendDate(value, year, month, day);
  return value;
}

std::string utcDateTimeValue(const LocalTime& utc) {
  std::string value;
  appendDate(value, utc.year, utc.month, utc.day);
  value += 'T';
  appendDigits(value, utc.hour, 2);
  appendDigits(value, utc.minute, 2);
  appendDigits(value, utc.second, 2);
  value += 'Z';
  return value;
}

std::optional<Day> dayOfDateCell(std::string_view firstCell) {
  const std::string_view text = trimSpaces(firstCell);
  if (text.size() < 10 || text[4] != '.' || text[7] != '.') return std::nullopt;
  if (text.size() > 10 && text[10] != ' ' && text[10] != '\t') return std::nullopt;
  const Day day{digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2)};
  if (day.year < 1 || day.month < 1 || day.day < 1) return std::nullopt;
  if (day.day > monthLength(day.year, day.month)) return std::nullopt;
  // The day after must be a date of four digits too.
  if (day.year == 9999 && day.month == 12 && day.day == 31) return std::nullopt;
  return day;
}

Day nextDay(Day day) {
  if (day.day < monthLength(day.year, day.month)) return {day.year, day.month, day.day + 1};
  if (day.month < 12) return {day.year, day.month + 1, 1};
  return {day.year + 1, 1, 1};
}

std::string noteUid(std::string_view calendarName, Day day, int place) {
  const std::string date = dateValue(day.year, day.month, day.day);
  const std::string number = std::to_string(place);
  std::uint64_t hash = hashOf(calendarName);
  hash = hashOf(std::string_view("\0", 1), hash);
  hash = hashOf(date, hash);
  hash = hashOf(std::string_view("\0", 1), hash);
  hash = hashOf(number, hash);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string uid(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) uid[static_cast<std::size_t>(i)] = kHex[hash & 15];
  return uid.append("-").append(date).append("-").append(number).append("@vorkal");
}

std::string noteEvent(const Row& utf8Cells, Day day, int place, std::string_view calendarName,
                      std::string_view dtstamp) {
  std::string event;
  appendNoteEvent(event, utf8Cells, day, place, calendarName, dtstamp);
  return event;
}

bool appendNoteEvent(std::string& out, const Row& utf8Cells, Day day, int place,
                     std::string_view calendarName, std::string_view dtstamp) {
  std::size_t note = 0;
  while (note < utf8Cells.size() && isBlank(utf8Cells[note])) ++note;
  if (note == utf8Cells.size()) return false;
  std::vector<std::string_view> lines;
  shownLines(utf8Cells[note], lines);
  const Day end = nextDay(day);
  out += "BEGIN:VEVENT\r\n";
  // Hex digits, a date and a number: nothing in a UID needs escaping.
  ContentLine(out).raw("UID:" + noteUid(calendarName, day, place));
  ContentLine(out).raw(std::string("DTSTAMP:").append(dtstamp));
  out += "DTSTART;VALUE=DATE:";
  appendDate(out, day.year, day.month, day.day);
  out += "\r\nDTEND;VALUE=DATE:";
  appendDate(out, end.year, end.month, end.day);
  out += "\r\n";
  {
    ContentLine summary(out);
    summary.raw("SUMMARY:");
    if (!lines.empty()) summary.text(lines.front());
  }
  {
    ContentLine description(out);
    description.raw("DESCRIPTION:");
    description.lines(lines);
    for (std::size_t column = 0; column < utf8Cells.size(); ++column) {
      if (column == note || isBlank(utf8Cells[column])) continue;
      description.raw("\\n");
      shownLines(utf8Cells[column], lines);
      description.lines(lines);
    }
  }
  // A note marks a day; it does not make the day busy.
  out += "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
  return true;
}

}  // namespace ical

namespace {

// Events are gathered up to this many bytes before they are written.
constexpr std::size_t kEventsBuffer = 1 << 16;

bool rowIsBlank(const Row& row) {
  for (const auto& cell : row) {
    if (!trimSpaces(cell).empty()) return false;
  }
  return true;
}

std::string calendarHead(std::string_view calendarName) {
  std::string head =
      "BEGIN:VCALENDAR\r\n"
      "VERSION:2.0\r\n"
      "PRODID:-//vorkal//vorkal_free_01_007 notes//EN\r\n"
      "CALSCALE:GREGORIAN\r\n";
  ical::appendFolded(head, "X-WR-CALNAME:" + ical::escapeText(calendarName));
  return head;
}

}  // namespace

CalendarNotes calendarNotesOf(WorkTable& table) {
  const int firstMarker = table.calendarRows().firstMarker();
  if (firstMarker == 0) return {};
  return {table.readerAtRow(firstMarker), table.columnCount()};
}

CalendarFileResult writeCalendarFile(WorkTable& table, int codePage, std::string_view calendarName,
                                     const LocalTime& utcNow, const std::string& target) {
  return writeCalendarFile(calendarNotesOf(table), codePage, calendarName, utcNow, target);
}

CalendarFileResult writeCalendarFile(CalendarNotes notes, int codePage,
                                     std::string_view calendarName, const LocalTime& utcNow,
                                     const std::string& target) {
  CalendarFileResult result;
  if (!notes.rows) return result;
  auto converter = CodePageConverter::open(codePage, 65001);
  if (!converter) {
    result.failure =
        otherFailure("code page " + std::to_string(codePage) + " cannot be converted to UTF-8");
    return result;
  }
  const std::string dtstamp = ical::utcDateTimeValue(utcNow);
  AtomicFileWriter out(target);
  out.write(calendarHead(calendarName));
  Row row;
  Row utf8;
  std::optional<ical::Day> day;
  int place = 0;
  std::string events;
  events.reserve(kEventsBuffer + 4096);
  while (notes.rows->readRow(row, notes.columnCount)) {
    if (isMarkerRow(row.front())) {
      day.reset();
    } else if (leadsWithCalendarYear(row.front())) {
      day = ical::dayOfDateCell(row.front());
      place = 0;
    } else if (day && !rowIsBlank(row)) {
      utf8.resize(row.size());
      for (std::size_t column = 0; column < row.size(); ++column) {
        utf8[column].clear();
        converter->convert(row[column], true, utf8[column]);
      }
      if (ical::appendNoteEvent(events, utf8, *day, place + 1, calendarName, dtstamp)) {
        ++place;
        ++result.notes;
      }
      if (events.size() >= kEventsBuffer) {
        out.write(events);
        events.clear();
      }
    }
  }
  if (result.notes == 0) return result;
  events += "END:VCALENDAR\r\n";
  out.write(events);
  if (!out.commit()) result = {0, out.failure()};
  return result;
}

namespace {

constexpr std::string_view kNameProperty = "X-WR-CALNAME:";

// The calendar's name is among the first lines of a file this program wrote.
constexpr std::size_t kHeadBytes = 4096;

std::string unescapedText(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      ++i;
      text += value[i] == 'n' || value[i] == 'N' ? '\n' : value[i];
    } else {
      text += value[i];
    }
  }
  return text;
}

std::optional<std::string> nameInCalendarFile(const std::string& path) {
  std::FILE* file = openFile(path, "rb");
  if (file == nullptr) return std::nullopt;
  std::string head(kHeadBytes, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), file));
  std::fclose(file);
  // Unfolded, every property stands on one line.
  std::string unfolded;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (head.compare(i, 3, "\r\n ") == 0) {
      i += 2;
    } else {
      unfolded += head[i];
    }
  }
  const auto start = unfolded.find(std::string("\r\n") + std::string(kNameProperty));
  if (start == std::string::npos) return std::nullopt;
  const auto valueStart = start + 2 + kNameProperty.size();
  const auto end = unfolded.find("\r\n", valueStart);
  if (end == std::string::npos) return std::nullopt;
  std::string name = unescapedText(std::string_view(unfolded).substr(valueStart, end - valueStart));
  if (trimSpaces(name).empty()) return std::nullopt;
  return name;
}

}  // namespace

std::string calendarNameOf(const std::string& tableFileName) {
  const std::string calendarFile = calendarFileName(tableFileName);
  if (auto name = nameInCalendarFile(calendarFile)) return *name;
  // The table file's name without its ending.
  return calendarFile.substr(0, calendarFile.size() - 4);
}

std::string calendarFileName(const std::string& tableFileName) {
  const std::size_t ending = tableFileName.size() >= 4 ? tableFileName.size() - 4 : 0;
  if (lowerAscii(tableFileName.substr(ending)) == ".csv") {
    return tableFileName.substr(0, ending) + ".ics";
  }
  return tableFileName + ".ics";
}

}  // namespace vorkal
