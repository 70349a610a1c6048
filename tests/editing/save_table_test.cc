#include "editing/save_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editing/edit_rows.h"
#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/flow_fixture.h"
#include "support/followed_flow.h"
#include "support/program_end_of.h"
#include "support/system_traits.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::programEndOf;
using testing::writeFile;

constexpr const char* kStamp = "2024_03_15_09_05_07";
// After the save message any key, then the exit menu's "8" and "1": back to editing.
constexpr const char* kSaveAndContinue = "k81";

class SaveTableTest : public ::testing::Test {
 protected:
  // Loads a table file as the editing loop does and returns the session.
  Session& load(const std::string& csv, const std::string& script) {
    fixture.state.codePage = "1250";
    Session& s = fixture.start(script);
    fixture.loadTable(csv, "plan.csv");
    return s;
  }
  WorkTable& table() { return fixture.workTable(); }

  FlowFixture fixture;
};

TEST_F(SaveTableTest, WritesTheStampedTableAndPageAndCountsTheLines) {
  Session& s = load("Name;Sum\r\na;1\r\nb;2\r\n", kSaveAndContinue);
  SaveTable(s, table());
  EXPECT_EQ(fileText(std::string("f_") + kStamp + ".csv"), "Name;Sum\r\na;1\r\nb;2\r\n");
  EXPECT_TRUE(fileExists(std::string("f_") + kStamp + ".htm"));
  EXPECT_TRUE(fileExists(std::string("htm_out/f_") + kStamp + ".htm"));
  EXPECT_FALSE(fileExists(std::string("f_") + kStamp + ".ics"));  // no calendar, no notes
  EXPECT_EQ(s.state.tableName, std::string("f_") + kStamp + ".csv");
  EXPECT_NE(fixture.console->transcript().find(
                std::string("\nsave to (*.csv, *.htm) ========== f_") + kStamp +
                ".*   lines =  3 ==========\n\n"
                "<...> any key to continue\n"),
            std::string::npos);
}

TEST_F(SaveTableTest, WritesTheNotesOfTheCalendarBesideTheSaveAndTheCopyAndNamesThem) {
  const std::string csv =
      "Note;More\r\nx;y\r\n;\r\nCalendar 2024 (do not delete, do not copy, do not modify);\r\n"
      ";\r\n2024.01.01  ;Mon\r\nparty;\r\n2024.01.02  ;Tue\r\n";
  // The save, any key, a copy named "cal", any key, then "8" and "1": back to editing.
  Session& s = load(csv, "k2cal\nk81");
  SaveTable(s, table());
  const std::string saved = fileText(std::string("f_") + kStamp + ".ics");
  EXPECT_NE(saved.find("\r\nDTSTART;VALUE=DATE:20240101\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nSUMMARY:party\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nX-WR-CALNAME:plan\r\n"), std::string::npos);
  // The copy's notes are the same notes, known by the same identifiers.
  EXPECT_EQ(fileText("cal.ics"), saved);
  const std::string& out = fixture.console->transcript();
  EXPECT_NE(out.find(std::string("\nsave to (*.csv, *.htm) ========== f_") + kStamp +
                     ".*   lines =  8 ==========\n"
                     "calendar notes (*.ics) == f_" +
                     kStamp + ".ics   notes =  1 ==========\n\n<...> any key to continue\n"),
            std::string::npos);
  EXPECT_NE(out.find("\ncopy to ========== cal.csv   lines =  8 ==========\n"
                     "calendar notes (*.ics) == cal.ics   notes =  1 "
                     "==========\n\n"),
            std::string::npos);
}

TEST_F(SaveTableTest, SavedTableDiffersFromTheOpenedOneOnlyInTheEditedCell) {
  const std::string original = "Name;Note;Sum\r\na;x y;1\r\nb;;2,5\r\nc; z ;\r\n";
  {
    Session& s = load(original, kSaveAndContinue);
    SaveTable(s, table());
    EXPECT_EQ(fileText(std::string("f_") + kStamp + ".csv"), original);
  }
  Session& s = load(original, kSaveAndContinue);
  ASSERT_EQ(table().replaceRows(3, 1, {Row{"b", "new text", "2,5"}}), std::nullopt);
  fixture.clock.set({2024, 3, 15, 9, 5, 8});
  SaveTable(s, table());
  EXPECT_EQ(fileText("f_2024_03_15_09_05_08.csv"),
            "Name;Note;Sum\r\na;x y;1\r\nb;new text;2,5\r\nc; z ;\r\n");
}

TEST_F(SaveTableTest, ASaveInTheSecondOfABackupKeepsTheBackup) {
  const std::string original = "Name;Sum\r\na;1\r\nb;2\r\n";
  // The deletion of row 2 (its view ended by Enter, the grid after it by "9"), then the save.
  Session& s = load(original, testing::keys("x <enter> 2<enter> 2<enter> 9") + kSaveAndContinue);
  testing::followed<DeleteRows>(s, table());
  SaveTable(s, table());
  EXPECT_EQ(fileText(std::string("f_") + kStamp + ".csv"), original);
  EXPECT_FALSE(fileExists(std::string("f_") + kStamp + ".htm"));
  EXPECT_EQ(fileText("f_2024_03_15_09_05_08.csv"), "Name;Sum\r\nb;2\r\n");
  EXPECT_TRUE(fileExists("f_2024_03_15_09_05_08.htm"));
}

TEST_F(SaveTableTest, CopiesUnderATypedNameOrNonameWhenTheNameCannotBeAFile) {
  struct Case {
    std::string typed;
    std::string file;
    bool refused;
  };
  const Case cases[] = {
      {"kept", "kept.csv", false},
      {"Plan.csv", "Plan.csv.csv", false},  // the name is used as typed
      {"", std::string("noname_") + kStamp + ".csv", false},
      {"../outside", std::string("noname_") + kStamp + ".csv", true},
      {"..", std::string("noname_") + kStamp + ".csv", true},
      {".", std::string("noname_") + kStamp + ".csv", true},
      // Regression: the longest name a file system takes was refused, since the temporary
      // name under which the copy is written was longer.
      {std::string(251, 'n'), std::string(251, 'n') + ".csv", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Every case saves in the same second: the save of the case before goes first.
    removeFile(std::string("f_") + kStamp + ".csv");
    removeFile(std::string("f_") + kStamp + ".htm");
    // "2", the name, any key after the message, then "8" and Enter: back to editing.
    Session& s = load("A;B\r\n1;2\r\n", "k2" + c.typed + "\nk8\r");
    SaveTable(s, table());
    EXPECT_EQ(fileText(c.file), "A;B\r\n1;2\r\n");
    const std::string& out = fixture.console->transcript();
    EXPECT_NE(out.find("new table name (without .csv extension) into which we copy = ? "),
              std::string::npos);
    EXPECT_NE(out.find("\ncopy to ========== " + c.file + "   lines =  2 ==========\n"),
              std::string::npos);
    EXPECT_EQ(
        out.find("cannot be a file name; the table is copied as noname_") != std::string::npos,
        c.refused);
    removeFile(c.file);
  }
  EXPECT_FALSE(fileExists("../outside.csv"));
}

// Regression: a copy onto another table's name replaced that table without a trace. The
// file it replaces is kept first as a backup, the opened table too; where names differ in
// case alone ("PLAN" and "plan"), the file system's view of the name decides.
TEST_F(SaveTableTest, ACopyOntoAnExistingTableKeepsThatTableFirst) {
  const std::string opened = "A;B\r\n1;2\r\n";
  const bool caseSensitive = testing::fileNamesAreCaseSensitive();
  struct Case {
    std::string typed;     // in code page 1250
    std::string existing;  // the file already there, if any
    std::string replaced;  // the name of the file the copy replaces ("" for none)
  };
  const Case cases[] = {
      {"M\xFCller", "M\xC3\xBCller.csv", "M\xC3\xBCller.csv"},
      {"plan", "", "plan.csv"},  // the opened table itself
      {"PLAN", "", caseSensitive ? "" : "plan.csv"},
      {"new", "", ""},
  };
  constexpr std::string_view kBackupLine = "\nbackup/archive to ==== ";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("f_") || name == "PLAN.csv" || name == "new.csv") removeFile(name);
    }
    if (!c.existing.empty()) writeFile(c.existing, "its own;text\r\n");
    Session& s = load(opened, "k2" + c.typed + "\nk8\r");
    ASSERT_EQ(table().replaceRows(2, 1, {Row{"3", "4"}}), std::nullopt);
    SaveTable(s, table());
    const std::string& out = fixture.console->transcript();
    const auto line = out.find(kBackupLine);
    EXPECT_EQ(fileText("plan.csv"), c.replaced == "plan.csv" ? "A;B\r\n3;4\r\n" : opened);
    if (c.replaced.empty()) {
      EXPECT_EQ(line, std::string::npos) << out;
      continue;
    }
    ASSERT_NE(line, std::string::npos) << out;
    const auto nameStart = line + kBackupLine.size();
    const std::string backup = out.substr(nameStart, out.find(" ====\n", nameStart) - nameStart);
    EXPECT_TRUE(backup.starts_with("f_") && backup.ends_with(".csv")) << backup;
    EXPECT_EQ(fileText(c.replaced), "A;B\r\n3;4\r\n");
    EXPECT_EQ(fileText(backup), c.existing.empty() ? opened : "its own;text\r\n");
    EXPECT_LT(line, out.find("\ncopy to ========== "));
  }
}

// A directory of the copy's name is neither replaced nor kept: the copy is not made.
TEST_F(SaveTableTest, ACopyOntoADirectoryLeavesIt) {
  std::filesystem::create_directories("folder.csv/inside");
  Session& s = load("A;B\r\n1;2\r\n", "k2folder\nk8\r");
  programEndOf([&] { SaveTable(s, table()); });
  EXPECT_TRUE(std::filesystem::is_directory("folder.csv/inside"));
  EXPECT_EQ(fixture.console->transcript().find("\ncopy to ========== "), std::string::npos);
}

TEST_F(SaveTableTest, ExitMenuEndsOnNineAndLeavesTheMenuWorkingOnOtherKeys) {
  // "8", then "x" (stays, the menu is not printed again), "2" still copies, then "8" "9".
  Session& s = load("A\r\nb\r\n", "k8x2\nk89");
  FlowOutcome next;
  ASSERT_FALSE(programEndOf([&] { next = SaveTable(s, table()); }));
  EXPECT_EQ(next.to, FlowOutcome::To::end);
  const std::string& out = fixture.console->transcript();
  EXPECT_TRUE(fileExists(std::string("noname_") + kStamp + ".csv"));
  EXPECT_NE(out.find("<1> or <Enter> continue editing\n<9> end of program\n"
                     "\nnew table name"),
            std::string::npos);
  EXPECT_TRUE(out.ends_with("<9> end of program\nThe End\n"));
}

TEST_F(SaveTableTest, AFullDiskLeavesEveryFileWholeAndSaysWhy) {
  SKIP_WITHOUT_FILE_SIZE_LIMIT();
  std::string big = "Name;Text\r\n";
  for (int i = 0; i < 400; ++i)
    big += "row " + std::to_string(i) + ";" + std::string(40, 'x') + "\r\n";
  Session& s = load(big, "kk81");
  writeFile("f_2024_03_15_09_05_07.csv", "earlier save\r\n");
  const std::string workTable = fileText("wrk_01.txt");
  {
    testing::FileSizeLimit limit(4096);
    SaveTable(s, table());
  }
  EXPECT_EQ(fileText("f_2024_03_15_09_05_07.csv"), "earlier save\r\n");
  EXPECT_FALSE(fileExists("f_2024_03_15_09_05_07.htm"));
  EXPECT_EQ(fileText("wrk_01.txt"), workTable);
  EXPECT_NE(fixture.console->transcript().find("The file could not be written: "),
            std::string::npos);
}

TEST_F(SaveTableTest, APageThatCannotBeWrittenSaysTheTableWasSaved) {
  Session& s = load("Name;Text\r\nMon;swim\r\n", "kk81");
  writeFile("htm_out", "a file where the page directory belongs");
  SaveTable(s, table());
  EXPECT_EQ(fileText(std::string("f_") + kStamp + ".csv"), "Name;Text\r\nMon;swim\r\n");
  const std::string transcript = fixture.console->transcript();
  EXPECT_NE(transcript.find(std::string("The table was saved as \"f_") + kStamp +
                            ".csv\"; its page is not complete."),
            std::string::npos)
      << transcript;
  EXPECT_EQ(transcript.find("Nothing was changed"), std::string::npos);
}

}  // namespace
}  // namespace vorkal
