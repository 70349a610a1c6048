#include "tables/table_chooser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/program_end.h"
#include "support/fakes.h"
#include "support/program_end_of.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

using testing::FixedClock;
using testing::RecordingProcesses;
using testing::ScopedWorkDir;
using testing::ScriptedConsole;

const std::string kMenu =
    "---------------------------\n"
    "<1> table/file list\n"
    "<2> step-by-step listing\n"
    "<3> table/file selection\n"
    "<8> exit\n";
const std::string kStepPrompt = "<...> any key to continue,  <3> print all remaining,  <8> exit\n";

// The chooser in a fresh working directory that holds the given files.
struct ChooserRun {
  ScopedWorkDir dir;
  ScriptedConsole console;
  RecordingProcesses processes;
  FixedClock clock;
  Session session;

  ChooserRun(const std::vector<std::string>& files, std::string script)
      : console(std::move(script)), session{{}, console, processes, clock, "www.test"} {
    for (const auto& file : files) testing::writeFile(file, "Name\r\n \r\n");
    session.state.listExtension = "csv";
  }

  /// Runs the chooser; the exit code when it ends the program, -1 when it returns.
  int run() {
    const auto end = testing::programEndOf([&] { ChooseTable(session); });
    return end ? end->exitCode : -1;
  }
  const std::string& transcript() const { return console.transcript(); }
};

std::vector<std::string> fiveTables() {
  return {"a.csv", "b.csv", "c.csv", "d.csv", "e.csv"};
}

TEST(TableChooser, ExtensionMatchesInAnyCaseAtTheEndOnly) {
  struct Case {
    std::string name;
    bool matches;
  };
  const Case cases[] = {
      {"plan.csv", true},   {"Plan.CSV", true}, {"plan.cSv", true},
      {".csv", true},       {"plancsv", false}, {"plan.csv.bak", false},
      {"plan.xcsv", false}, {"csv", false},     {"plan.cs", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hasExtension(c.name, "csv"), c.matches);
  }
}

TEST(TableChooser, EntryNumbersEndInColumnNine) {
  struct Case {
    int number;
    std::string line;
  };
  const Case cases[] = {
      {1, "        1  t.csv"},    {9, "        9  t.csv"},    {10, "       10  t.csv"},
      {99, "       99  t.csv"},   {100, "      100  t.csv"},  {999, "      999  t.csv"},
      {1000, "     1000  t.csv"}, {9999, "     9999  t.csv"}, {10000, "     10000  t.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(entryLine(c.number, "t.csv"), c.line);
  }
}

TEST(TableChooser, ListsTablesSortedInLowerCaseAndHandsOverTheChosenOne) {
  ChooserRun chooser({"Plan.CSV", "agenda.csv", "notes.txt", "archive.csv.bak"},
                     "13"
                     "2\n");
  ASSERT_TRUE(makeDirectory("old.csv"));

  EXPECT_EQ(chooser.run(), -1);

  EXPECT_EQ(chooser.session.state.chosenTable, "plan.csv");
  EXPECT_EQ(chooser.session.state.chosenFile, "Plan.CSV");
  EXPECT_EQ(chooser.transcript(), kMenu +
                                      "        1  agenda.csv\n"
                                      "        2  plan.csv\n" +
                                      kMenu +
                                      "---------------------------\n"
                                      "selected table/file number = ? 2\n"
                                      "---------------------------\n");
  auto listed = readLines("f_03.txt");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"Plan.CSV", "agenda.csv"}));
  EXPECT_EQ(testing::fileText("f_04.txt"), "agenda.csv\r\nplan.csv\r\n");
  EXPECT_EQ(testing::fileText("f_05.txt"), "agenda.csv\r\nplan.csv\r\n");
}

// Regression: "Data.csv" and "data.csv" are both listed as data.csv, and both entries
// opened the same file.
TEST(TableChooser, EntriesThatReadAlikeOpenTheirOwnFiles) {
  for (const int number : {1, 2}) {
    SCOPED_TRACE(number);
    ChooserRun chooser({"Data.csv", "data.csv"}, "3" + std::to_string(number) + "\n");
    EXPECT_EQ(chooser.run(), -1);
    EXPECT_EQ(chooser.session.state.chosenTable, "data.csv");
    EXPECT_EQ(chooser.session.state.chosenFile, number == 1 ? "data.csv" : "Data.csv");
  }
}

TEST(TableChooser, TwoDigitNumbersKeepTheNamesAligned) {
  std::vector<std::string> tables;
  for (int k = 1; k <= 12; ++k)
    tables.push_back("t" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".csv");
  ChooserRun chooser(tables, "18");

  chooser.run();

  EXPECT_NE(chooser.transcript().find("        9  t09.csv\n       10  t10.csv\n"),
            std::string::npos)
      << chooser.transcript();
}

TEST(TableChooser, StepListingShowsEntriesFromTheStartOneByOne) {
  const auto entry = [](int number, const std::string& name) {
    return "\n" + entryLine(number, name) + "\n" + kStepPrompt;
  };
  struct Case {
    std::string start;
    std::string keys;
    std::string shown;
  };
  const Case cases[] = {
      {"3", "3", entry(3, "c.csv") + entryLine(4, "d.csv") + "\n" + entryLine(5, "e.csv") + "\n"},
      {"3", "x\r\x1b[B", entry(3, "c.csv") + entry(4, "d.csv") + entry(5, "e.csv")},
      {"4", "8", entry(4, "d.csv")},
      {"5", "3", entry(5, "e.csv")},
      {"0", "8", entry(1, "a.csv")},
      {"-2", "8", entry(1, "a.csv")},
      {"abc", "8", entry(1, "a.csv")},
      {"6", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + " then " + c.keys);
    ChooserRun chooser(fiveTables(), "2" + c.start + "\n" + c.keys + "8");

    EXPECT_EQ(chooser.run(), -1);

    const std::string asked = "table/file entry start = ? " + c.start + "\n";
    const auto at = chooser.transcript().find(asked);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(chooser.transcript().substr(at + asked.size()),
              c.shown + kMenu + ScriptedConsole::kClear);
  }
}

TEST(TableChooser, SelectionOutOfRangeBringsTheMenuBack) {
  for (const std::string answer : {"0", "3", "-1", "two", ""}) {
    SCOPED_TRACE(answer);
    ChooserRun chooser({"a.csv", "b.csv"}, "3" + answer + "\n");
    chooser.session.state.chosenTable = "kept.csv";

    EXPECT_EQ(chooser.run(), 3);  // the script ran out at the menu

    EXPECT_EQ(chooser.session.state.chosenTable, "kept.csv");
    EXPECT_TRUE(chooser.transcript().ends_with("selected table/file number = ? " + answer +
                                               "\n---------------------------\n" + kMenu));
  }
}

TEST(TableChooser, ExitClearsTheScreenAndTheChoice) {
  ChooserRun chooser({"a.csv"}, "x\r8");
  chooser.session.state.chosenTable = "old.csv";

  EXPECT_EQ(chooser.run(), -1);

  EXPECT_EQ(chooser.session.state.chosenTable, "");
  EXPECT_EQ(chooser.transcript(), kMenu + ScriptedConsole::kClear);
}

TEST(TableChooser, NoTableFileEndsTheProgramOnAnyKey) {
  ChooserRun chooser({"notes.txt", "plan.csv.bak"}, "\x1b[A");

  EXPECT_EQ(chooser.run(), 0);

  EXPECT_EQ(chooser.transcript(),
            "---------------------------\n"
            "There are no *.CSV files in this directory\n"
            "\n"
            "---------------------------\n"
            "any key to continue and end\n");
}

TEST(TableChooser, ListingWithoutTheExtensionTextEndsTheProgramOnAnyKey) {
  // The listing matches the extension in any case, the entry list only in lower case.
  ChooserRun chooser({"plan.csv"}, "q");
  chooser.session.state.listExtension = "CSV";

  EXPECT_EQ(chooser.run(), 0);

  EXPECT_EQ(chooser.transcript(),
            "---------------------------\n"
            "in this directory no *.CSV files\n"
            "any key to continue and end\n");
}

}  // namespace
}  // namespace vorkal
