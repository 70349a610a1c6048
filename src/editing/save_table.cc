#include "editing/save_table.h"

#include <array>

#include "core/file_names.h"
#include "core/kept_answer.h"
#include "core/key_menu_loop.h"
#include "core/progress_line.h"
#include "core/text.h"
#include "core/time_stamp.h"
#include "core/write_failure.h"
#include "editing/index_hand_off.h"
#include "editing/table_menu.h"
#include "export/table_page.h"
#include "model/export_csv.h"
#include "platform/program_end.h"

namespace vorkal {
namespace {

void printResult(Console& console, const std::string& what, int lines) {
  console.printLine();
  console.print(what + "   lines = ");
  console.printNumber(lines);
  console.printLine(" ==========");
  console.printLine();
  AnyKeyToContinue(console);
}

// The exit menu: back to editing, or the end of the program; any other key goes back to
// the save/copy menu.
const std::array<MenuEntry<Session>, 2> kExitMenu{{
    {"1\r", "<1> or <Enter> continue editing", [](Session&) { return MenuResult::leave; }},
    {"9", "<9> end of program",
     [](Session& s) -> MenuResult {
       s.console.printLine("The End");
       throw ProgramEnd{0, {}};
     }},
}};

// True when the user goes back to editing.
bool exitMenu(Session& s) {
  s.console.printLine("---------------------------");
  for (const auto& line : menuLabels(kExitMenu)) s.console.printLine(line);
  return runMenuEntry(kExitMenu, s.console.readKey(), s) == MenuResult::leave;
}

const std::array<TableMenuEntry, 3> kSaveCopyMenu{{
    {"2", "<2> copy table, new name (*.csv)",
     [](TableMenu& m) { return CopyTable(m.s, m.table), MenuResult::reprint; }},
    {"3", "<3> indexing table, end of program",
     [](TableMenu& m) {
       // Returns only when the hand-off could not be made.
       IndexHandOff(m.s, m.table.columnCount());
       return MenuResult::reprint;
     }},
    {"8", "<8> exit",
     [](TableMenu& m) { return exitMenu(m.s) ? MenuResult::leave : MenuResult::keep; }},
}};

}  // namespace

void SaveTable(Session& s, WorkTable& table) {
  AppState& st = s.state;
  const std::string stamp = freeArchiveStamp(s.clock, true);
  st.archiveName = archiveFileName(stamp);
  ProgressLine progress(s.console, s.clock, "saving", "rows");
  const ExportResult saved = ExportCsv(table, st.archiveName, &progress);
  progress.finish();
  if (saved.failure) {
    ReportWriteFailure(s, *saved.failure);
    return;
  }
  // The saved table is the work table: what follows is a new change.
  table.markSaved(st.archiveName);
  // Undo goes back no further than the table saved.
  table.startNewHistory();
  st.cursorColumn = 1;
  if (auto failure = TablePageWriter(s, table, st.archiveName)) {
    ReportPartialWriteFailure(
        s, *failure,
        "The table was saved as \"" + st.archiveName + "\"; its page is not complete.");
  }
  printResult(s.console,
              "save to (*.csv, *.htm) ========== " + std::string(kArchivePrefix) + stamp + ".*",
              saved.lines);
  SaveCopyMenu(s, table);
}

void SaveCopyMenu(Session& s, WorkTable& table) {
  const std::vector<std::string> lines = menuLabels(kSaveCopyMenu, {"---------------------------"});
  TableMenu menu{s, table};
  KeyMenuLoop(s.console, lines,
              [&menu](const std::string& key) { return runMenuEntry(kSaveCopyMenu, key, menu); });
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
  st.archiveName = name + ".csv";
  ProgressLine progress(s.console, s.clock, "copying", "rows");
  const ExportResult copied = ExportCsv(table, st.archiveName, &progress);
  progress.finish();
  if (copied.failure) {
    ReportWriteFailure(s, *copied.failure);
    return;
  }
  table.markSaved(st.tableName);
  printResult(console, "copy to ========== " + shownFileName(st.archiveName, codePage),
              copied.lines);
}

}  // namespace vorkal
