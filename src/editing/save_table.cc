#include "editing/save_table.h"

#include "core/file_names.h"
#include "core/key_menu_loop.h"
#include "core/progress_line.h"
#include "core/text.h"
#include "core/time_stamp.h"
#include "core/write_failure.h"
#include "editing/index_hand_off.h"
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

// The exit menu; true when the user goes back to editing.
bool exitMenu(Session& s) {
  Console& console = s.console;
  console.printLine("---------------------------");
  console.printLine("<1> or <Enter> continue editing");
  console.printLine("<9> end of program");
  const std::string key = console.readKey();
  if (key == "1" || key == "\r") return true;
  if (key == "9") {
    console.printLine("The End");
    throw ProgramEnd{0, {}};
  }
  return false;
}

}  // namespace

void SaveTable(Session& s, WorkTable& table) {
  AppState& st = s.state;
  const std::string stamp = FreeTimeStamp(s.clock, "f_", {".csv", ".htm"});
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
  printResult(s.console, "save to (*.csv, *.htm) ========== f_" + stamp + ".*", saved.lines);
  SaveCopyMenu(s, table);
}

void SaveCopyMenu(Session& s, WorkTable& table) {
  KeyMenuLoop(s.console,
              {"---------------------------", "<2> copy table, new name (*.csv)",
               "<3> indexing table, end of program", "<8> exit"},
              [&](const std::string& key) {
                if (key == "2") {
                  CopyTable(s, table);
                  return MenuResult::reprint;
                }
                if (key == "3") {
                  IndexHandOff(
                      s, table.columnCount());  // returns only when the hand-off could not be made
                  return MenuResult::reprint;
                }
                if (key == "8") return exitMenu(s) ? MenuResult::leave : MenuResult::keep;
                return MenuResult::ignored;
              });
}

void CopyTable(Session& s, WorkTable& table) {
  AppState& st = s.state;
  Console& console = s.console;
  console.printLine();
  const int codePage = st.codePageNumber();
  // Typed in the code page, a file name in the system's text.
  std::string name = fileNameOfTyped(
      promptText(console, "new table name (without .csv extension) into which we copy = "),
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
