#include "editing/save_table.h"

#include <array>
#include <future>
#include <optional>
#include <utility>

#include "core/file_names.h"
#include "core/text.h"
#include "core/time_stamp.h"
#include "editing/index_hand_off.h"
#include "export/icalendar.h"
#include "export/table_page.h"
#include "model/export_csv.h"
#include "platform/files.h"
#include "ui/kept_answer.h"
#include "ui/menu.h"
#include "ui/progress_line.h"
#include "ui/prompts.h"
#include "ui/write_failure.h"

namespace vorkal {
namespace {

void printCounted(Console& console, const std::string& what, const char* counted, int count) {
  console.print(what + "   " + counted + " = ");
  console.printNumber(count);
  console.printLine(" ==========");
}

// `calendarFile` is the calendar file written beside the table, if any.
void printResult(Console& console, const std::string& what, int lines,
                 const std::optional<std::pair<std::string, int>>& calendarFile) {
  console.printLine();
  printCounted(console, what, "lines", lines);
  if (calendarFile) {
    // Short enough that the line of a save's calendar file fits 80 columns.
    printCounted(console, "calendar notes (*.ics) == " + calendarFile->first, "notes",
                 calendarFile->second);
  }
  console.printLine();
  AnyKeyToContinue(console);
}

// What a choice of the save/copy menu leads to; nullopt: back to the save/copy menu.
using SaveStep = std::optional<FlowOutcome>;

// Keeps the table file a copy is about to replace as a backup under a new "f_" name, as a
// deletion keeps the table before it, and names it. The file system decides what "the same
// name" is: where names differ in case alone, a copy to "PLAN" replaces "plan.csv" and keeps
// it first. False, after saying why, when the file could not be kept: it is not replaced.
bool keepReplacedTable(Session& s, const std::string& target) {
  if (!fileExists(target) && !isSymbolicLink(target)) return true;
  const std::string backup = freeArchiveName(s.clock);
  if (auto failure = linkOrCopyFile(target, backup)) {
    ReportWriteFailure(s, *failure);
    return false;
  }
  s.console.printLine("backup/archive to ==== " + shownFileName(backup, s.state.codePageNumber()) +
                      " ====");
  return true;
}

// The exit menu: back to editing, or the end of the program; any other key goes back to
// the save/copy menu.
const std::array<MenuEntry<Session, SaveStep>, 2> kExitMenu{{
    {"1\r", "<1> or <Enter> continue editing",
     [](Session&) { return SaveStep{FlowOutcome::menu()}; }},
    {"9", "<9> end of program",
     [](Session& s) {
       s.console.printLine("The End");
       return SaveStep{FlowOutcome::end()};
     }},
}};

SaveStep exitMenu(Session& s) {
  return RunMenu(
      printedMenu(s.console, menuLabels(kExitMenu, {"---------------------------"}), true),
      kExitMenu, s);
}

// The menu of the save/copy screen; an entry's MenuResult::leave takes the way `next` holds.
struct SaveCopy {
  Session& s;
  WorkTable& table;
  FlowOutcome next;
};

const std::array<MenuEntry<SaveCopy>, 3> kSaveCopyMenu{{
    {"2", "<2> copy table, new name (*.csv)",
     [](SaveCopy& m) { return CopyTable(m.s, m.table), MenuResult::reprint; }},
    {"3", "<3> indexing table, end of program",
     [](SaveCopy& m) {
       if (!IndexHandOff(m.s, m.table.columnCount())) return MenuResult::reprint;
       m.next = FlowOutcome::end();
       return MenuResult::leave;
     }},
    {"8", "<8> exit",
     [](SaveCopy& m) {
       const SaveStep step = exitMenu(m.s);
       if (!step) return MenuResult::keep;
       m.next = *step;
       return MenuResult::leave;
     }},
}};

// The table file the user opened: the notes keep its name from save to save.
std::string openedTableFile(const AppState& st) {
  return st.chosenFile.empty() ? st.chosenTable : st.chosenFile;
}

// Says what writing the calendar file `file` beside the table file `tableFile` came to;
// returns the file's name (as shown) and its notes when there is one.
std::optional<std::pair<std::string, int>> reportedCalendar(Session& s,
                                                            const CalendarFileResult& written,
                                                            const std::string& tableFile,
                                                            const std::string& file) {
  if (written.failure) {
    ReportPartialWriteFailure(s, *written.failure,
                              "The table was saved as \"" + tableFile +
                                  "\"; the calendar file of its notes is not written.");
  }
  if (written.notes == 0) return std::nullopt;
  return std::make_pair(shownFileName(file, s.state.codePageNumber()), written.notes);
}

// Writes the notes of the table's calendar beside the table file just written, on a thread
// of its own, so that it costs no time beside the page of the save: both only read the work
// table, whose rows do not change until finish().
class NotesCalendarWriting {
 public:
  NotesCalendarWriting(Session& s, WorkTable& table, std::string tableFile, const LocalTime& utcNow)
      : tableFile_(std::move(tableFile)), file_(calendarFileName(tableFile_)) {
    const int codePage = s.state.codePageNumber();
    written_ = std::async(std::launch::async, [notes = calendarNotesOf(table), codePage,
                                               name = calendarNameOf(openedTableFile(s.state)),
                                               utcNow, file = file_]() mutable {
      return writeCalendarFile(std::move(notes), codePage, name, utcNow, file);
    });
  }
  NotesCalendarWriting(const NotesCalendarWriting&) = delete;
  NotesCalendarWriting& operator=(const NotesCalendarWriting&) = delete;
  // A flow left early by an exception still waits for the file.
  ~NotesCalendarWriting() {
    if (written_.valid()) written_.wait();
  }

  // Waits for the file; its name (as shown) and notes when there is one.
  std::optional<std::pair<std::string, int>> finish(Session& s) {
    return reportedCalendar(s, written_.get(), tableFile_, file_);
  }

 private:
  std::string tableFile_;
  std::string file_;
  std::future<CalendarFileResult> written_;
};

}  // namespace

FlowOutcome SaveTable(Session& s, WorkTable& table) {
  const std::string stamp = freeArchiveStamp(s.clock, true);
  const std::string archive = archiveFileName(stamp);
  const LocalTime utcNow = s.clock.utcNow();
  ProgressLine progress(s.console, s.clock, "saving", "rows");
  const ExportResult saved = ExportCsv(table, archive, &progress);
  progress.finish();
  if (saved.failure) {
    ReportWriteFailure(s, *saved.failure);
    return FlowOutcome::menu();
  }
  // The saved table is the work table: what follows is a new change.
  table.markSaved(archive);
  // Undo goes back no further than the table saved.
  table.startNewHistory();
  s.state.cursorColumn = 1;
  NotesCalendarWriting calendar(s, table, archive, utcNow);
  if (auto failure = TablePageWriter(s, table, archive)) {
    ReportPartialWriteFailure(
        s, *failure, "The table was saved as \"" + archive + "\"; its page is not complete.");
  }
  const auto calendarFile = calendar.finish(s);
  printResult(s.console,
              "save to (*.csv, *.htm) ========== " + std::string(kArchivePrefix) + stamp + ".*",
              saved.lines, calendarFile);
  return SaveCopyMenu(s, table);
}

FlowOutcome SaveCopyMenu(Session& s, WorkTable& table) {
  const std::vector<std::string> lines = menuLabels(kSaveCopyMenu, {"---------------------------"});
  SaveCopy menu{s, table, FlowOutcome::menu()};
  RunMenu(printedMenu(s.console, lines), kSaveCopyMenu, menu);
  return menu.next;
}

std::vector<MenuKey> saveCopyMenuKeys() {
  return menuKeys(kSaveCopyMenu);
}

std::vector<MenuKey> exitMenuKeys() {
  return menuKeys(kExitMenu);
}

void CopyTable(Session& s, WorkTable& table) {
  AppState& st = s.state;
  Console& console = s.console;
  console.printLine();
  const int codePage = st.codePageNumber();
  // Typed in the code page, a file name in the system's text.
  std::string name = fileNameOfTyped(
      promptKeptText(console,
                     "new table name (without .csv extension) into which we copy = ", codePage),
      codePage);
  if (!name.empty() && !isPlainFileName(name)) {
    console.printLine("\"" + shownFileName(name, codePage) +
                      "\" cannot be a file name; the table is copied as noname_.");
    name.clear();
  }
  if (name.empty()) name = "noname_" + FreeTimeStamp(s.clock, "noname_", {".csv"});
  const std::string copy = name + ".csv";
  if (!keepReplacedTable(s, copy)) return;
  ProgressLine progress(s.console, s.clock, "copying", "rows");
  const ExportResult copied = ExportCsv(table, copy, &progress);
  progress.finish();
  if (copied.failure) {
    ReportWriteFailure(s, *copied.failure);
    return;
  }
  table.markSaved(st.tableName);
  const auto calendarFile = NotesCalendarWriting(s, table, copy, s.clock.utcNow()).finish(s);
  printResult(console, "copy to ========== " + shownFileName(copy, codePage), copied.lines,
              calendarFile);
}

}  // namespace vorkal
