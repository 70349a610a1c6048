// The built program killed with SIGKILL at random moments while it rewrites a table of
// 100,000 rows (rows inserted and deleted, a cell edited, a calendar added, a column
// inserted, a row move undone and redone, the table saved and copied): the work table is
// always the whole old or the whole new table, every saved table and page is absent or
// complete, and the next start leaves no temporary file and no version kept for undo behind.
// The next start also keeps a changed work table as a table file, the same one whenever the
// change took place, and makes none when nothing changed.
//
// VORKAL_KILL_RUNS sets the number of kills, spread over the operations (20 by default; the
// longer run takes VORKAL_KILL_RUNS=200). VORKAL_KILL_SEED repeats the moments of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cell/cell_page_renderer.h"
#include "e2e/pty_runner.h"
#include "support/key_script.h"
#include "support/temp_dir.h"

namespace vorkal::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::microseconds;

constexpr int kRows = 100000;
// Consent, notes, code page 1250; the main menu's "editing table" and the first table.
const std::string kToTheGrid = keys("1 1 3 1<enter> 1 3 1<enter>");
// Consent, notes, code page 1250, any key after the note of kept changes (at the main menu,
// when there is none, it does nothing), then the end from the main menu.
const std::string kStartAndEnd = keys("1 1 3 1<enter> k 8");

struct Operation {
  const char* name;
  std::string keys;     ///< from the grid to the end of the input
  std::string awaited;  ///< output that shows the operation under way
  /// The keys of a change that the operation steps back over, when it does: the table after
  /// them is a whole table too.
  std::string changeKeys = {};
};

// Row 3 moves up to row 2; the frame after the move stars it.
const std::string kRowMove = keys("3 3 q");

const std::vector<Operation>& operations() {
  static const std::vector<Operation> all{
      {"row insertion", keys("<enter> 2 1 x <enter> 50000<enter> 7<enter>"), "rows insert = ? 7\n"},
      {"row deletion", keys("<enter> 2 2 x <enter> 50000<enter> 50100<enter>"),
       "You finish viewing with the <Enter> key."},
      {"cell edit", keys("<down> <right> <enter> 1"), "EDITED\n"},
      {"calendar", keys("<enter> 2 5 2025<enter>"), "calendar for year = ? 2025\n"},
      {"column insertion", keys("<enter> 2 4 3 x <enter> 2<enter> Extra<enter>"),
       "name for newly inserted column = ? Extra\n"},
      {"save", keys("<enter> 9"), "<9> save/copy, indexing, end"},
      {"copy", keys("<enter> 9 x 2 copy1<enter>"), "into which we copy = ? copy1\n"},
      {"undo", kRowMove + "u", "*2|", kRowMove},
      {"redo", kRowMove + "u r", "undone: row 3 moved up", kRowMove},
  };
  return all;
}

std::string largeTable() {
  std::string table = "Date;Task;Note\r\n";
  for (int row = 2; row <= kRows; ++row) {
    table += "2024.01." + std::to_string(row % 28 + 1) + ";task " + std::to_string(row) + ";" +
             std::to_string(row * 10) + "\r\n";
  }
  return table;
}

bool isTemporary(const std::string& name) {
  return name.find(".tmp") != std::string::npos;
}

// A version of the work table kept for undo or redo.
bool isKeptVersion(const std::string& name) {
  return name.rfind("f_undo_", 0) == 0 || name.rfind("f_redo_", 0) == 0;
}

bool endsWith(const std::string& name, const std::string& end) {
  return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// A table file written from the work table: a deletion's backup, a saved table or a copy.
bool isSavedTable(const std::string& name) {
  return (name.rfind("f_", 0) == 0 || name.rfind("copy1", 0) == 0) && endsWith(name, ".csv");
}

// The page of a saved table.
bool isPage(const std::string& name) {
  return name.rfind("f_", 0) == 0 && endsWith(name, ".htm");
}

// The files of the working directory and of htm_out whose names match, as paths.
std::vector<std::string> filesWhere(bool (*matches)(const std::string&)) {
  std::vector<std::string> found;
  for (const char* directory : {".", "htm_out"}) {
    if (!fs::is_directory(directory)) continue;
    for (const auto& entry : fs::directory_iterator(directory)) {
      if (matches(entry.path().filename().string())) found.push_back(entry.path().string());
    }
  }
  return found;
}

int environmentNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// The names of the files of `after` that are not in `before`.
std::vector<std::string> added(const std::vector<std::string>& before,
                               const std::vector<std::string>& after) {
  std::vector<std::string> names;
  for (const auto& name : after) {
    if (std::find(before.begin(), before.end(), name) == before.end()) names.push_back(name);
  }
  return names;
}

class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    launch = installProgram(workDir.path(), "www.shop");
    writeFile("fake editor",
              "#!/bin/sh\nprintf '1. New text  2. Second line\\n' > \"$1\"\necho EDITED\n");
    fs::permissions("fake editor", fs::perms::owner_all);
    launch.environment.push_back("EDITOR='./fake editor'");
    launch.timeout = std::chrono::seconds(60);
    writeFile("plan.csv", largeTable());
    for (const auto& entry : fs::directory_iterator(".")) {
      installed.insert(entry.path().filename().string());
    }
    // Opening the table writes the work table: the old table of every operation.
    const auto opened = runWithPipes(launch, kToTheGrid);
    ASSERT_EQ(opened.exitStatus, 3) << opened.errors;
    oldTable = fileText("wrk_01.txt");
    ASSERT_GT(oldTable.size(), std::size_t{kRows});
  }

  // Back to the table just opened, without what an earlier run left.
  void reset() {
    for (const auto& entry : fs::directory_iterator(".")) {
      if (!installed.contains(entry.path().filename().string())) fs::remove_all(entry.path());
    }
    writeFile("wrk_01.txt", oldTable);
  }

  ScopedWorkDir workDir;
  ProgramLaunch launch;
  std::set<std::string> installed;
  std::string oldTable;
};

TEST_F(KillTest, AKilledRewriteLeavesTheWholeOldOrTheWholeNewTable) {
  const int kills = environmentNumber("VORKAL_KILL_RUNS", 20);
  const unsigned seed = static_cast<unsigned>(
      environmentNumber("VORKAL_KILL_SEED", static_cast<int>(std::random_device{}() & 0xffffff)));
  SCOPED_TRACE("VORKAL_KILL_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);

  struct Outcome {
    std::string newTable;
    std::string savedTable;   ///< a table file the operation writes (backup, save, copy)
    std::string page;         ///< the table page a save writes
    microseconds length;      ///< how long the operation runs after its awaited output
    std::string keptTable;    ///< what the next start keeps of the new table ("": nothing)
    std::string changed;      ///< the table after the change stepped over, if any
    std::string changedKept;  ///< what the next start keeps of `changed`
  };
  std::vector<Outcome> outcomes;
  for (const auto& operation : operations()) {
    SCOPED_TRACE(operation.name);
    reset();
    const auto run = runWithPipes(launch, kToTheGrid + operation.keys,
                                  KillPoint{operation.awaited, std::chrono::hours(1)});
    const std::string outputEnd =
        run.output.substr(run.output.size() - std::min<std::size_t>(run.output.size(), 600));
    ASSERT_EQ(run.exitStatus, 3) << outputEnd << run.errors;
    ASSERT_GE(run.sinceAwaited.count(), 0)
        << "no \"" << operation.awaited << "\" in the output's end: " << outputEnd;
    const auto tables = filesWhere(isSavedTable);
    const auto pages = filesWhere(isPage);
    outcomes.push_back({fileText("wrk_01.txt"), tables.empty() ? "" : fileText(tables.front()),
                        pages.empty() ? "" : fileText(pages.front()), run.sinceAwaited, "", "",
                        ""});
    const auto restart = runWithPipes(launch, kStartAndEnd);
    ASSERT_EQ(restart.exitStatus, 0) << restart.errors;
    const auto kept = added(tables, filesWhere(isSavedTable));
    if (operation.changeKeys.empty()) {
      ASSERT_EQ(kept.size(), outcomes.back().newTable == oldTable ? 0u : 1u);
    } else {
      ASSERT_LE(kept.size(), 1u);  // a change undone is still a change since loading
    }
    if (!kept.empty()) outcomes.back().keptTable = fileText(kept.front());
    if (!operation.changeKeys.empty()) {
      reset();
      ASSERT_EQ(runWithPipes(launch, kToTheGrid + operation.changeKeys).exitStatus, 3);
      outcomes.back().changed = fileText("wrk_01.txt");
      ASSERT_NE(outcomes.back().changed, oldTable);
      const auto before = filesWhere(isSavedTable);
      ASSERT_EQ(runWithPipes(launch, kStartAndEnd).exitStatus, 0);
      const auto keptChanged = added(before, filesWhere(isSavedTable));
      ASSERT_EQ(keptChanged.size(), 1u);
      outcomes.back().changedKept = fileText(keptChanged.front());
    }
  }

  // A moment after the end of a run that went faster than its reference run kills nothing:
  // runs go on until `kills` kills have landed, within a bound.
  int killed = 0;
  for (int k = 0; killed < kills && k < 4 * kills; ++k) {
    const auto index = static_cast<std::size_t>(k) % operations().size();
    const Operation& operation = operations()[index];
    const Outcome& outcome = outcomes[index];
    const microseconds delay(
        std::uniform_int_distribution<long>(0, outcome.length.count())(random));
    SCOPED_TRACE(std::string(operation.name) + ", killed " + std::to_string(delay.count()) +
                 " us after its start");
    reset();
    const auto run =
        runWithPipes(launch, kToTheGrid + operation.keys, KillPoint{operation.awaited, delay});
    ASSERT_TRUE(run.exitStatus == 128 + SIGKILL || run.exitStatus == 3) << run.errors;
    if (run.exitStatus == 128 + SIGKILL) ++killed;

    const std::string table = fileText("wrk_01.txt");
    ASSERT_TRUE(table == oldTable || table == outcome.newTable ||
                (!outcome.changed.empty() && table == outcome.changed))
        << "wrk_01.txt is none of the tables: " << table.size() << " bytes";
    for (const auto& saved : filesWhere(isSavedTable)) {
      ASSERT_EQ(fileText(saved), outcome.savedTable) << saved << " is not complete";
    }
    // A page names its table, whose time stamp differs from run to run but not in length.
    for (const auto& page : filesWhere(isPage)) {
      const std::string text = fileText(page);
      ASSERT_GE(outcome.page.size(), 16u) << page << " after no page in the reference run";
      ASSERT_EQ(text.size(), outcome.page.size()) << page << " is not complete";
      ASSERT_TRUE(endsWith(text, outcome.page.substr(outcome.page.size() - 16))) << page;
    }

    const auto savedBefore = filesWhere(isSavedTable);
    const auto restart = runWithPipes(launch, kStartAndEnd);
    ASSERT_EQ(restart.exitStatus, 0) << restart.errors;
    ASSERT_EQ(filesWhere(isTemporary), std::vector<std::string>{});
    ASSERT_EQ(filesWhere(isKeptVersion), std::vector<std::string>{});
    // The changes of a kill after the change are kept; a kill before it leaves nothing. A
    // change undone leaves the old table, which may be kept as a change since loading.
    const auto kept = added(savedBefore, filesWhere(isSavedTable));
    if (table == oldTable) {
      ASSERT_LE(kept.size(), outcome.changed.empty() ? 0u : 1u) << "a table was kept of no change";
    } else {
      ASSERT_EQ(kept.size(), 1u) << "the changes were not kept";
      ASSERT_EQ(fileText(kept.front()),
                table == outcome.newTable ? outcome.keptTable : outcome.changedKept)
          << kept.front();
    }
  }
  EXPECT_GE(killed, kills / 2) << "the operations ended before most of their kills";
}

// The index hand-off killed at random moments, over the pages of the hand-off before and
// beside files and directories of the user's, some of them named like the program's pages:
// after the next start every one of them is where it was, with its content, and a hidden
// directory the hand-off set aside holds nothing but the program's own pages.
class HandOffKillTest : public ::testing::Test {
 protected:
  static constexpr int kHandOffRows = 2000;

  void SetUp() override {
    launch = installProgram(workDir.path(), "www.shop");
    launch.timeout = std::chrono::seconds(60);
    std::string table = "Task;Note\r\n";
    for (int row = 2; row <= kHandOffRows; ++row) {
      table += "task " + std::to_string(row) + ";note " + std::to_string(row) + "\r\n";
    }
    writeFile("plan.csv", table);
    for (const auto& [path, content] : userFiles()) {
      fs::create_directories(fs::path(path).parent_path().empty() ? fs::path(".")
                                                                  : fs::path(path).parent_path());
      writeFile(path, content);
    }
  }

  // The user's files, beside the table and in the index program's input, with their
  // contents; some carry the name of a row's page or sit in a directory of such a name.
  static const std::vector<std::pair<std::string, std::string>>& userFiles() {
    static const std::vector<std::pair<std::string, std::string>> files{
        {"f_00002.htm", "USER beside"},
        {"f_00006.htm/keep.txt", "kept in a directory beside"},
        {"notes.txt", "notes beside"},
        {"wordmill/htm_in/notes.htm", "notes inside"},
        {"wordmill/htm_in/mydir/keep.txt", "kept in a directory inside"},
        {"wordmill/htm_in/f_00003.htm", "USER inside"},
        {"wordmill/htm_in/f_00005.htm/keep.txt", "kept in a page's name inside"},
    };
    return files;
  }

  // The files of the user's that are not where they were, or not as they were.
  static std::vector<std::string> missingUserFiles() {
    std::vector<std::string> missing;
    for (const auto& [path, content] : userFiles()) {
      if (!fs::is_regular_file(fs::symlink_status(path)) || fileText(path) != content) {
        missing.push_back(path);
      }
    }
    return missing;
  }

  // The entries of the hidden directories the hand-off set aside that are not pages of the
  // program's.
  static std::vector<std::string> userEntriesAside() {
    std::vector<std::string> found;
    for (const auto& aside : fs::directory_iterator("wordmill")) {
      const std::string name = aside.path().filename().string();
      if (name.empty() || name[0] != '.') continue;
      for (const auto& entry : fs::directory_iterator(aside.path())) {
        if (!isHandOffPage(entry.path().string())) found.push_back(entry.path().string());
      }
    }
    return found;
  }

  ScopedWorkDir workDir;
  ProgramLaunch launch;
};

TEST_F(HandOffKillTest, AKilledHandOffLeavesEveryFileOfTheUsersWhereItWas) {
  const int kills = environmentNumber("VORKAL_KILL_RUNS", 12);
  const unsigned seed = static_cast<unsigned>(
      environmentNumber("VORKAL_KILL_SEED", static_cast<int>(std::random_device{}() & 0xffffff)));
  SCOPED_TRACE("VORKAL_KILL_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  // From the grid: the editing loop, the save, any key, the hand-off and any key to end.
  const std::string handOff = kToTheGrid + keys("<enter> 9 x 3 x");
  const std::string awaited = "<3> indexing table, end of program";

  // A whole hand-off first: its pages are the old ones of every later run.
  const auto reference = runWithPipes(launch, handOff, KillPoint{awaited, std::chrono::hours(1)});
  ASSERT_EQ(reference.exitStatus, 0) << reference.errors;
  ASSERT_GE(reference.sinceAwaited.count(), 0);
  ASSERT_EQ(missingUserFiles(), std::vector<std::string>{});
  ASSERT_TRUE(isHandOffPage("wordmill/htm_in/f_00004.htm"));

  int killed = 0;
  for (int k = 0; killed < kills && k < 4 * kills; ++k) {
    // Every other kill lands early, where the hand-off sets the old input directory aside.
    const long length = reference.sinceAwaited.count() / (k % 2 == 0 ? 1 : 10);
    const microseconds delay(std::uniform_int_distribution<long>(0, length)(random));
    SCOPED_TRACE("killed " + std::to_string(delay.count()) + " us after the save menu");
    const auto run = runWithPipes(launch, handOff, KillPoint{awaited, delay});
    ASSERT_TRUE(run.exitStatus == 128 + SIGKILL || run.exitStatus == 0) << run.errors;
    if (run.exitStatus == 128 + SIGKILL) ++killed;
    const auto restart = runWithPipes(launch, kStartAndEnd);
    ASSERT_EQ(restart.exitStatus, 0) << restart.errors;
    ASSERT_EQ(missingUserFiles(), std::vector<std::string>{});
    ASSERT_EQ(userEntriesAside(), std::vector<std::string>{});
  }
  EXPECT_GE(killed, kills / 2) << "the hand-offs ended before most of their kills";
}

}  // namespace
}  // namespace vorkal::testing
