#include "app/start_up.h"

#include <array>

#include "app/advert_fetch.h"
#include "app/code_page_selection.h"
#include "app/program_end.h"
#include "app/tool_probes.h"
#include "core/file_names.h"
#include "core/settings.h"
#include "core/site_address.h"
#include "core/text.h"
#include "core/work_files.h"
#include "editing/edit_loop.h"
#include "editing/index_hand_off.h"
#include "editing/unsaved_work.h"
#include "export/table_page.h"
#include "platform/directory_lock.h"
#include "platform/files.h"
#include "platform/platform_texts.h"
#include "platform/temporary_files.h"
#include "tables/new_table.h"
#include "tables/table_chooser.h"
#include "ui/menu.h"
#include "ui/write_failure.h"

namespace vorkal {
namespace {

void printLines(Console& console, std::initializer_list<std::string_view> lines) {
  for (const auto line : lines) console.printLine(line);
}

[[noreturn]] void showRenamingInstructions(Console& console) {
  console.printLine();
  printLines(
      console,
      {
          "----------------------------",
          "The program creates Google search queries that point to (your) website, which is "
          "summarized in the program name.",
          "Therefore, you must rename the program according to the name of (your) website, but "
          "the condition is that the",
          "new program name begins with www... (www.example.com), http... (http.example.com) or "
          "https... (https.example.com)",
          "BE CAREFUL AND COPY AND RENAME THE PROGRAM ACCORDING TO THE INSTRUCTIONS!",
      });
  console.printLine(std::string("Info: ") + settings::kMakerAddress);
  console.printLine("----------------------------");
  console.printLine();
  ContinueAndEnd(console);
}

void showInformation(Session& s) {
  Console& console = s.console;
  console.printUtf8Line(shownFileName(s.invocationName, 0));
  console.printLine();
  printLines(console,
             {
                 "====================================",
                 "",
                 "THE PROGRAM IS A SCHEDULER, ORGANIZED IN A TABLE, CONTAINS A COLLECTION OF SHORT "
                 "DOCUMENTS PLACED IN A CALENDAR.",
                 "Table is MS Excel compatible in *.csv format",
                 "",
             });
  console.printLine(std::string("We also used the program ") + platformTexts().converterName);
  console.printLine(std::string("Info:") + settings::kConvertcpPage);
  console.printLine(std::string("We also used the program ") + platformTexts().fetcherName);
  console.printLine(std::string("Info:") + settings::kWgetPage);
  console.printLine();
  console.printLine(std::string("Program name:") + platformTexts().executableName);
  console.printLine(settings::kRightsHolderLine);
  printLines(console, {"Terms of use:", "", "", "", "", "", "", "", ""});
  console.printLine(std::string("Info: ") + settings::kMakerAddress);
  printLines(console,
             {"", "====================================", "Do you accept the terms of use?", ""});
}

// The menu of "<1> ..." to go on and "<2> ..." to end the program; its screens word the
// two choices their own way.
const std::array<MenuEntry<Console>, 2> kContinueOrEnd{{
    {"1", "go on", [](Console&) { return MenuResult::leave; }},
    {"2", "end the program",
     [](Console&) -> MenuResult {
       throw ProgramEnd{0, {}};
     }},
}};

void continueOrEnd(Console& console, const std::string& goOn, const std::string& end) {
  RunMenu(printedMenu(console, {goOn, end}), kContinueOrEnd, console);
}

// Every table operation writes its work files into the working directory, so the program
// cannot go on in one it cannot write. Said here, before the outside-program checks would
// fail on it with a misleading hint.
[[noreturn]] void endInUnwritableDirectory(Console& console, const Failure& failure) {
  console.printLine("The file could not be written: " + failure.detail);
  const std::string hint = writeFailureHint(failure);
  if (!hint.empty()) console.printLine(hint);
  console.printLine(
      "The program keeps its work files in the working directory: start it in a directory "
      "it can write.");
  ContinueAndEnd(console);
}

// The working directory, written to cur_dir.txt for other programs of the directory; its
// last non-blank line is the one kept.
// Temporary files that an earlier run left there are removed first.
void recordWorkDir(Session& s) {
  s.console.printLine();
  // Left by a run that was killed: a save's page copy. Those of the work files beside the
  // tables go with the probes' reading of the working directory (see ProbeTools), which in a
  // directory of many tables costs more than all the rest of the start.
  removeStaleTemporaries(kPageDirectory);
  // Pages an earlier hand-off set aside and did not remove before its program ended.
  RemoveLeftoverIndexPages();
  // Made again by every start, so it does not wait for the disk.
  const std::string record = currentDirectory() + "\r\n";
  if (auto failure = writeFileAtomically(workfiles::kWorkDirRecord, record, Durability::noFlush)) {
    endInUnwritableDirectory(s.console, *failure);
  }
  s.state.workDir.clear();
  for (const auto& line : textLines(record)) {
    const auto trimmed = trimSpaces(line);
    if (!trimmed.empty()) s.state.workDir = std::string(trimmed);
  }
  // Shown before a code page is chosen: the console takes the name as UTF-8.
  s.console.printUtf8Line(shownFileName(s.state.workDir, 0));
}

// Two programs in one directory would replace each other's work table under each other's
// offsets. Taken once the user has accepted the terms, before any file is written there; the
// second program leaves without touching a file, and so does one that cannot take the lock
// at all (a directory in its place, a file it may not write): going on without it would
// let a second program in.
// No program can make the lock in a directory it may not write, so none holds it there:
// recordWorkDir says next why the directory is no place to work.
bool lockCannotBeMadeHere(const Failure& failure) {
  const char* const lockFile = settings::kDirectoryLockFile;
  return failure.cause == FailureCause::noPermission && !fileExists(lockFile) &&
         !isSymbolicLink(lockFile) && !isDirectory(lockFile);
}

void lockWorkDirectory(Session& s, DirectoryLock& lock) {
  const DirectoryLock::Result locked = lock.take(settings::kDirectoryLockFile);
  if (locked.taken || (locked.failure && lockCannotBeMadeHere(*locked.failure))) return;
  if (locked.failure) {
    s.console.printLine(std::string("The directory lock ") + settings::kDirectoryLockFile +
                        " cannot be taken: " + locked.failure->detail + ".");
  } else {
    s.console.printLine("Another program (process " + std::to_string(locked.holder) +
                        ") works in this directory.");
  }
  throw ProgramEnd{settings::kExitDirectoryInUse, {}};
}

void showNotes(Console& console) {
  console.printLine("---------------------------");
  for (const char* line : platformTexts().displayAdvice) console.printLine(line);
  printLines(
      console,
      {
          "",
          "----------------------------",
          "THE PROGRAM AND UTILITY PROGRAMS MUST  BE INSTALLED IN YOUR OWN DIRECTORY.",
          "During execution, the program creates and also deletes most *.txt and other files.",
          "",
          "The <;> (semicolon) character is reserved as punctuation in *.csv files, so it should "
          "not be included in the table input.",
          "Files with names: f_*.txt are reserved as work files of the program.",
          "----------------------------",
          "",
      });
}

}  // namespace

void ProgramStart(Session& s) {
  Console& console = s.console;
  console.printLine(settings::kProgramBaseName);
  console.printLine();
  console.printUtf8Line(shownFileName(s.invocationName, 0));

  const auto site = siteAddressOf(s.invocationName);
  if (!site) showRenamingInstructions(console);
  s.state.siteAddress = *site;
  console.printUtf8Line(shownFileName(s.state.siteAddress, 0));
  console.printLine();

  s.state.defaultColumnWidth = 12;
  s.state.columnWidth = 12;

  showInformation(s);
  continueOrEnd(console, "<1> yes, continue", "<2> no, end");
  DirectoryLock lock;  // held until the program ends
  lockWorkDirectory(s, lock);
  recordWorkDir(s);
  showNotes(console);
  continueOrEnd(console, "<1> continue", "<2> end");
  console.printLine();
  ProbeTools(s);
  FetchAdvertisements(s);
  SelectCodePage(s);
  if (!KeepUnsavedChanges(s)) throw ProgramEnd{0, {}};
  MainMenu(s);
}

namespace {

const std::array<MenuEntry<Session>, 3> kMainMenu{{
    {"1", "<1> editing table",
     [](Session& s) {
       const TableChoice choice = ChooseTable(s, "csv");
       if (choice.end) throw ProgramEnd{0, {}};
       if (choice.table.empty()) return MenuResult::reprint;
       s.state.chosenTable = choice.table;
       s.state.chosenFile = choice.file;
       EditTable(s);  // returns when the user ends the program
       throw ProgramEnd{0, {}};
     }},
    {"2", "<2> creating a table",
     [](Session& s) {
       CreateTable(s);
       return MenuResult::reprint;
     }},
    {"8", "<8> exit, end",
     [](Session& s) -> MenuResult {
       s.console.printLine("The End");
       throw ProgramEnd{0, {}};
     }},
}};

}  // namespace

void MainMenu(Session& s) {
  const std::vector<std::string> lines = menuLabels(kMainMenu, {"---------------------------"});
  RunMenu(printedMenu(s.console, lines), kMainMenu, s);
  throw ProgramEnd{0, {}};
}

std::vector<MenuKey> mainMenuKeys() {
  return menuKeys(kMainMenu);
}

}  // namespace vorkal
