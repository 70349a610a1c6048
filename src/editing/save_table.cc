#include "editing/save_table.h"

#include <array>
#include <optional>

#include "core/file_names.h"
#include "core/key_menu_loop.h"
#include "core/progress_line.h"
#include "core/text.h"
#include "core/time_stamp.h"
#include "core/write_failure.h"
#include "editing/index_hand_off.h"
#include "export/table_page.h"
#include "model/export_csv.h"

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

// What a choice of the save/copy menu leads to; nullopt: back to the save/copy menu.
using SaveStep = std::optional<FlowOutcome>;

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
  s.console.printLine("---------------------------");
  for (const auto& line : menuLabels(kExitMenu)) s.console.printLine(line);
  const auto* entry = selectedEntry(kExitMenu, s.console.readKey());
  return entry ? entry->action(s) : SaveStep{};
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

}  // namespace

FlowOutcome SaveTable(Session& s, WorkTable& table) {
  const std::string stamp = freeArchiveStamp(s.clock, true);
  const std::string archive = archiveFileName(stamp);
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
  if (auto failure = TablePageWriter(s, table, archive)) {
    ReportPartialWriteFailure(
        s, *failure, "The table was saved as \"" + archive + "\"; its page is not complete.");
  }
  printResult(s.console,
              "save to (*.csv, *.htm) ========== " + std::string(kArchivePrefix) + stamp + ".*",
              saved.lines);
  return SaveCopyMenu(s, table);
}

FlowOutcome SaveCopyMenu(Session& s, WorkTable& table) {
  const std::vector<std::string> lines = menuLabels(kSaveCopyMenu, {"---------------------------"});
  SaveCopy menu{s, table, FlowOutcome::menu()};
  KeyMenuLoop(s.console, lines,
              [&menu](const std::string& key) { return runMenuEntry(kSaveCopyMenu, key, menu); });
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
      promptText(console, "new table name (without .csv extension) into which we copy = "),
      codePage);
  if (!name.empty() && !isPlainFileName(name)) {
    console.printLine("\"" + shownFileName(name, codePage) +
                      "\" cannot be a file name; the table is copied as noname_.");
    name.clear();
  }
  if (name.empty()) name = "noname_" + FreeTimeStamp(s.clock, "noname_", {".csv"});
  const std::string copy = name + ".csv";
  ProgressLine progress(s.console, s.clock, "copying", "rows");
  const ExportResult copied = ExportCsv(table, copy, &progress);
  progress.finish();
  if (copied.failure) {
    ReportWriteFailure(s, *copied.failure);
    return;
  }
  table.markSaved(st.tableName);
  printResult(console, "copy to ========== " + shownFileName(copy, codePage), copied.lines);
}

}  // namespace vorkal
