/*
 * Runs ChooseTable on directories of small files and checks the choice, the screen and the work
 * files it leaves. startChooser fills the directory and starts the session with its key script;
 * runChooser then runs the flow in that session, so it has to come second. Its result tells the
 * outcomes apart: kReturned for a normal return, 0 when the chooser ends the program and 3 when
 * the script runs out. hasExtension and entryLine are also checked on their own.
 */
#include "tables/table_chooser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/files.h"
#include "support/flow_fixture.h"
#include "support/system_traits.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::keys;

const std::string kMenu =
    "---------------------------\n"
    "<1> table/file list\n"
    "<2> step-by-step listing\n"
    "<3> table/file selection\n"
    "<8> exit\n";
const std::string kStepPrompt = "<...> any key to continue,  <3> print all remaining,  <8> exit\n";
const std::string kClear(testing::Transcript::kClear);

// Puts `files` in the fixture's working directory and starts a session for the chooser of
// *.csv tables on the key script `script` (see keys()).
Session& startChooser(FlowFixture& fixture, const std::vector<std::string>& files,
                      const std::string& script) {
  for (const auto& file : files) testing::writeFile(file, "Name\r\n \r\n");
  return fixture.start(keys(script));
}

// Runs the chooser of *.`extension` files in the fixture's session, the choice into
// `choice`; returns as FlowFixture::run does, and 0 when the chooser ends the program.
int runChooser(FlowFixture& fixture, TableChoice& choice, const std::string& extension = "csv") {
  // The chooser reports the program's end through choice.end and still returns normally, so the
  // flag is carried out of the lambda and turned into 0.
  bool ended = false;
  const int code = fixture.run([&](Session& s) {
    // When the script runs out inside ChooseTable, the exception skips this assignment and the
    // caller's choice keeps its earlier value.
    choice = ChooseTable(s, extension);
    ended = choice.end;
  });
  return ended ? 0 : code;
}

std::vector<std::string> fiveTables() {
  return {"a.csv", "b.csv", "c.csv", "d.csv", "e.csv"};
}

TEST(TableChooser, ExtensionMatchesInAnyCaseAtTheEndOnly) {
  struct Case {
    std::string name;
    bool matches;
  };
  // The dot is part of the match: "plancsv" and "plan.xcsv" end in "csv" but not in ".csv", while
  // ".csv" alone is enough.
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
  // The padding shrinks as the number grows, from eight blanks before 1 to five before 1000. It
  // stays at five for 10000, which therefore ends one column further right.
  const Case cases[] = {
      {1, "        1  t.csv"},    {9, "        9  t.csv"},    {10, "       10  t.csv"},
      {99, "       99  t.csv"},   {100, "      100  t.csv"},  {999, "      999  t.csv"},
      {1000, "     1000  t.csv"}, {9999, "     9999  t.csv"}, {10000, "     10000  t.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(entryLine(c.number, "t.csv"), c.line);
  }
  // A file name holding an ESC sequence is listed with a mark, not sent to the terminal.
  EXPECT_EQ(entryLine(1, "a\x1b[2Jb.csv"), "        1  a?[2Jb.csv");
}

TEST(TableChooser, ListsTablesSortedInLowerCaseAndHandsOverTheChosenOne) {
  TableChoice choice;
  FlowFixture fixture;
  // Key 1 prints the list, 3 asks for a number and 2 picks the second entry.
  startChooser(fixture, {"Plan.CSV", "agenda.csv", "notes.txt", "archive.csv.bak"}, "1 3 2<enter>");
  // A directory whose name matches must not be listed.
  ASSERT_TRUE(makeDirectory("old.csv"));

  EXPECT_EQ(runChooser(fixture, choice), FlowFixture::kReturned);

  // The table name is the lower-case one shown in the list; the file name keeps the spelling on
  // disk, which is needed to open it where case matters.
  EXPECT_EQ(choice.table, "plan.csv");
  EXPECT_EQ(choice.file, "Plan.CSV");
  EXPECT_EQ(fixture.transcript().text(), kMenu +
                                             "        1  agenda.csv\n"
                                             "        2  plan.csv\n" +
                                             kMenu +
                                             "---------------------------\n"
                                             "selected table/file number = ? 2\n"
                                             "---------------------------\n");
  // f_03.txt holds the names as the directory gave them, in an order that differs between systems,
  // so they are sorted before the comparison.
  auto listed = readLines("f_03.txt");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"Plan.CSV", "agenda.csv"}));
  EXPECT_EQ(testing::fileText("f_04.txt"), "agenda.csv\r\nplan.csv\r\n");
  EXPECT_EQ(testing::fileText("f_05.txt"), "agenda.csv\r\nplan.csv\r\n");
}

// Regression: "Data.csv" and "data.csv" are both listed as data.csv, and both entries
// opened the same file.
TEST(TableChooser, EntriesThatReadAlikeOpenTheirOwnFiles) {
  TableChoice choice;
  {
    // The probe writes a file, so it gets a directory of its own, which is gone again before the
    // fixtures start.
    testing::ScopedWorkDir probe;
    if (!testing::fileNamesAreCaseSensitive()) GTEST_SKIP() << "file names differ by case alone";
  }
  for (const int number : {1, 2}) {
    SCOPED_TRACE(number);
    FlowFixture fixture;
    startChooser(fixture, {"Data.csv", "data.csv"}, "3 " + std::to_string(number) + "<enter>");
    EXPECT_EQ(runChooser(fixture, choice), FlowFixture::kReturned);
    EXPECT_EQ(choice.table, "data.csv");
    // Entries that read alike have a fixed order, with "data.csv" first, although "Data.csv" was
    // written first and has the smaller first byte.
    EXPECT_EQ(choice.file, number == 1 ? "data.csv" : "Data.csv");
  }
}

TEST(TableChooser, TwoDigitNumbersKeepTheNamesAligned) {
  TableChoice choice;
  std::vector<std::string> tables;
  // The leading zero makes the sorted order match the numbers, so t10.csv is entry 10.
  for (int k = 1; k <= 12; ++k)
    tables.push_back("t" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".csv");
  FlowFixture fixture;
  startChooser(fixture, tables, "1 8");

  runChooser(fixture, choice);

  EXPECT_TRUE(fixture.transcript().contains("        9  t09.csv\n       10  t10.csv\n"));
}

TEST(TableChooser, StepListingShowsEntriesFromTheStartOneByOne) {
  TableChoice choice;
  // One step of the listing: a blank line, the entry and the prompt.
  const auto entry = [](int number, const std::string& name) {
    return "\n" + entryLine(number, name) + "\n" + kStepPrompt;
  };
  struct Case {
    std::string start;
    std::string keys;
    std::string shown;
  };
  // From entry 3, key 3 prints entries 4 and 5 as plain lines without prompts, while other keys go
  // on by one and 8 stops. A start below 1 or one that is no number begins at entry 1; 6, past the
  // last of five, shows nothing.
  const Case cases[] = {
      {"3", "3", entry(3, "c.csv") + entryLine(4, "d.csv") + "\n" + entryLine(5, "e.csv") + "\n"},
      {"3", "x <enter> <down>", entry(3, "c.csv") + entry(4, "d.csv") + entry(5, "e.csv")},
      {"4", "8", entry(4, "d.csv")},
      {"5", "3", entry(5, "e.csv")},
      {"0", "8", entry(1, "a.csv")},
      {"-2", "8", entry(1, "a.csv")},
      {"abc", "8", entry(1, "a.csv")},
      {"6", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + " then " + c.keys);
    FlowFixture fixture;
    // The final 8 leaves the menu that follows the listing; an 8 within c.keys only ends the
    // listing.
    startChooser(fixture, fiveTables(), "2 " + c.start + "<enter> " + c.keys + " 8");

    EXPECT_EQ(runChooser(fixture, choice), FlowFixture::kReturned);

    const std::string transcript = fixture.transcript().text();
    const std::string asked = "table/file entry start = ? " + c.start + "\n";
    const auto at = transcript.find(asked);
    ASSERT_NE(at, std::string::npos);
    // The whole rest is compared, so an extra prompt or entry would fail too. kClear at the end
    // comes from leaving the menu.
    EXPECT_EQ(transcript.substr(at + asked.size()), c.shown + kMenu + kClear);
  }
}

TEST(TableChooser, SelectionOutOfRangeBringsTheMenuBack) {
  TableChoice choice;
  // With two tables, 0 and 3 are the nearest numbers out of range; "two" and the empty answer are
  // no numbers at all.
  for (const std::string answer : {"0", "3", "-1", "two", ""}) {
    SCOPED_TRACE(answer);
    FlowFixture fixture;
    startChooser(fixture, {"a.csv", "b.csv"}, "3 " + answer + "<enter>");
    choice.table = "kept.csv";  // a choice that the chooser's end would leave alone

    EXPECT_EQ(runChooser(fixture, choice), 3);  // the script ran out at the menu

    EXPECT_EQ(choice.table, "kept.csv");
    EXPECT_TRUE(fixture.transcript().endsWith("selected table/file number = ? " + answer +
                                              "\n---------------------------\n" + kMenu));
  }
}

TEST(TableChooser, ExitClearsTheScreenAndTheChoice) {
  TableChoice choice;
  FlowFixture fixture;
  startChooser(fixture, {"a.csv"}, "x <enter> 8");
  // Unlike input that runs out, key 8 returns a choice, so this earlier name must be replaced by
  // an empty one.
  choice.table = "old.csv";

  EXPECT_EQ(runChooser(fixture, choice), FlowFixture::kReturned);

  EXPECT_EQ(choice.table, "");
  // The menu stands here once: x and Enter are ignored without printing it again.
  EXPECT_EQ(fixture.transcript().text(), kMenu + kClear);
}

// The chooser's reading of the directory also clears what an earlier sort left.
TEST(TableChooser, ChunkFilesOfAnEarlierSortAreRemoved) {
  TableChoice choice;
  FlowFixture fixture;
  startChooser(fixture, {"a.csv", "file_03_9.txt"}, "8");

  EXPECT_EQ(runChooser(fixture, choice), FlowFixture::kReturned);

  EXPECT_FALSE(fileExists("file_03_9.txt"));
  EXPECT_EQ(testing::fileText("f_04.txt"), "a.csv\r\n");
}

TEST(TableChooser, NoTableFileEndsTheProgramOnAnyKey) {
  TableChoice choice;
  FlowFixture fixture;
  // "plan.csv.bak" holds ".csv" but does not end in it, so the directory counts as having no
  // table.
  startChooser(fixture, {"notes.txt", "plan.csv.bak"}, "<up>");

  EXPECT_EQ(runChooser(fixture, choice), 0);

  EXPECT_EQ(fixture.transcript().text(),
            "---------------------------\n"
            "There are no *.CSV files in this directory\n"
            "\n"
            "---------------------------\n"
            "any key to continue and end\n");
}

TEST(TableChooser, ListingWithoutTheExtensionTextEndsTheProgramOnAnyKey) {
  TableChoice choice;
  // The listing matches the extension in any case, the entry list only in lower case.
  FlowFixture fixture;
  // Given "CSV", the directory search accepts plan.csv, but the lower-case entry does not contain
  // "CSV". The list stays empty at this later stage, which has a message of its own.
  startChooser(fixture, {"plan.csv"}, "q");

  EXPECT_EQ(runChooser(fixture, choice, "CSV"), 0);

  EXPECT_EQ(fixture.transcript().text(),
            "---------------------------\n"
            "in this directory no *.CSV files\n"
            "any key to continue and end\n");
}

}  // namespace
}  // namespace vorkal
