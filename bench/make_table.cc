// make_table: writes a large table file for the benchmarks, the same bytes on every run.
//
//   make_table ROWS COLUMNS CODEPAGE OUT
//
// ROWS lines (the column names included) of COLUMNS ";"-separated fields: short notes of
// words with letters of the code page (1250, 1252 or 65001), some of them several document
// lines joined by the two-space line-break mark, and a calendar of 2024 (its marker row and
// one date row per day) a quarter down the table. Lines end with CR LF.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A small fixed generator: the table must not change between runs or machines.
class Random {
 public:
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 16);
  }
  std::size_t below(std::size_t n) { return next() % n; }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

std::vector<std::string> wordsOf(int codePage) {
  std::vector<std::string> words = {"meeting", "plan",  "budget", "call",   "review", "notes",
                                    "garden",  "books", "travel", "doctor", "school", "project",
                                    "invoice", "list",  "idea",   "draft",  "report", "visit"};
  switch (codePage) {
    case 1250:  // Central European letters
      words.insert(words.end(), {"\xE8"
                                 "aj",
                                 "ko\x9A"
                                 "ara",
                                 "\x9E"
                                 "upa",
                                 "ku\xE6"
                                 "a",
                                 "\xB3\xF3"
                                 "d\x9F",
                                 "pi\xE8"
                                 "e",
                                 "\x9A"
                                 "kola",
                                 "ra\xE8"
                                 "un"});
      break;
    case 1252:  // Western European letters
      words.insert(words.end(), {"caf\xE9", "na\xEFve",
                                 "fa\xE7"
                                 "ade",
                                 "se\xF1or",
                                 "\xFC"
                                 "ber",
                                 "r\xE9sum\xE9", "gar\xE7on",
                                 "m\xE4"
                                 "dchen"});
      break;
    default:  // UTF-8
      words.insert(words.end(), {"\xC4\x8D"
                                 "aj",
                                 "caf\xC3\xA9",
                                 "\xC5\xBE"
                                 "upa",
                                 "na\xC3\xAFve",
                                 "\xC3\xBC"
                                 "ber",
                                 "\xD0\xB4\xD0\xBE\xD0\xBC"});
      break;
  }
  return words;
}

const char* const kWeekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};
const int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // 2024

class TableMaker {
 public:
  TableMaker(int columns, int codePage, std::FILE* out)
      : columns_(columns), words_(wordsOf(codePage)), out_(out) {}

  void header() {
    for (int column = 1; column <= columns_; ++column) {
      line_ += column == 1 ? "Date" : column == 2 ? "Task" : "Note " + std::to_string(column);
      if (column < columns_) line_ += ';';
    }
    endLine();
  }

  void noteRow() {
    for (int column = 1; column <= columns_; ++column) {
      note();
      if (column < columns_) line_ += ';';
    }
    endLine();
  }

  // The calendar of 2024: its marker row, then one row per day. Returns the rows written.
  int calendar() {
    line_ += "Calendar 2024 (do not delete, do not copy, do not modify)";
    line_.append(static_cast<std::size_t>(columns_ - 1), ';');
    endLine();
    int rows = 1;
    int weekday = 0;  // 1 January 2024 was a Monday
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= kMonthDays[month - 1]; ++day, ++rows) {
        char date[24];
        std::snprintf(date, sizeof date, "2024.%02d.%02d  ", month, day);
        line_ += date;
        if (columns_ > 1) {
          line_ += ';';
          line_ += kWeekdays[weekday];
        }
        for (int column = 3; column <= columns_; ++column) {
          line_ += ';';
          if (random_.below(4) == 0) note();
        }
        endLine();
        weekday = (weekday + 1) % 7;
      }
    }
    return rows;
  }

  void finish() { std::fwrite(buffer_.data(), 1, buffer_.size(), out_); }

 private:
  // A note of one to six words; one in eight has a second document line.
  void note() {
    const std::size_t words = 1 + random_.below(6);
    for (std::size_t word = 0; word < words; ++word) {
      if (word > 0) line_ += ' ';
      line_ += words_[random_.below(words_.size())];
    }
    if (random_.below(8) == 0) {
      line_ += "  ";
      line_ += words_[random_.below(words_.size())];
      line_ += ' ';
      line_ += std::to_string(random_.below(1000));
    }
  }

  void endLine() {
    line_ += "\r\n";
    buffer_ += line_;
    line_.clear();
    if (buffer_.size() >= (1 << 20)) {
      finish();
      buffer_.clear();
    }
  }

  int columns_;
  std::vector<std::string> words_;
  std::FILE* out_;
  Random random_;
  std::string line_;
  std::string buffer_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_table ROWS COLUMNS CODEPAGE OUT\n");
    return 2;
  }
  const long rows = std::atol(argv[1]);
  const int columns = std::atoi(argv[2]);
  const int codePage = std::atoi(argv[3]);
  if (rows < 1 || columns < 1) {
    std::fprintf(stderr, "make_table: ROWS and COLUMNS must be at least 1\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[4], "wb");
  if (!out) {
    std::perror(argv[4]);
    return 1;
  }
  TableMaker maker(columns, codePage, out);
  maker.header();
  const long calendarAt = rows / 4;
  for (long row = 2; row <= rows; ++row) {
    if (row == calendarAt && rows - row > 400) {
      row += maker.calendar() - 1;
    } else {
      maker.noteRow();
    }
  }
  maker.finish();
  return std::fclose(out) == 0 ? 0 : 1;
}
