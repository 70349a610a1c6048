// Changes that a run leaves unsaved, however it ends, are kept by the next start as a table
// file; a run that saved them, or changed nothing, leaves nothing to keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/installation.h"
#include "app/start_up.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::keys;

// Consent, notes and code page 1250; then the main menu's "editing table" and the table.
const std::string kToMainMenu = "1 1 3 1<enter>";
const std::string kToTheTable = kToMainMenu + " 1 3 1<enter>";
const std::string kMainMenu =
    "---------------------------\n<1> editing table\n<2> creating a table\n<8> exit, end\n";

// The table files "f_*.csv" of the working directory with their bytes.
std::map<std::string, std::string> stampedTables() {
  std::map<std::string, std::string> tables;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("f_") && name.ends_with(".csv")) tables[name] = fileText(name);
  }
  return tables;
}

TEST(UnsavedWork, TheNextStartKeepsWhatARunLeftUnsaved) {
  const std::string original = "Name;Note\r\na;x\r\n";
  const struct {
    const char* name;
    std::string run;  ///< from the first frame of the grid; the input then ends
    int exitCode;
    std::map<std::string, std::string> savedByTheRun;
    std::string keptTable;  ///< the table the message names; empty: nothing kept
    std::string keptAs;
    std::string keptBytes;
  } cases[] = {
      {"a cell edited",
       "<down> <right> <enter> 1",
       3,
       {},
       "plan.csv",
       "f_2024_03_15_09_05_07.csv",
       "Name;Note\r\na;edit 1  \r\n"},
      {"a column inserted",
       "<enter> 2 4 3 x <enter> 2<enter> Extra<enter>",
       3,
       {},
       "plan.csv",
       "f_2024_03_15_09_05_07.csv",
       "Name;Extra;Note\r\na; ;x\r\n"},  // a new column's cells hold a blank
      {"nothing changed", "<down> <enter> 3 <enter>", 3, {}, "", "", ""},
      {"edited, saved, ended",
       "<down> <right> <enter> 1 <enter> 9 k 8 9",
       0,
       {{"f_2024_03_15_09_05_07.csv", "Name;Note\r\na;edit 1  \r\n"}},
       "",
       "",
       ""},
      {"edited, saved, edited again",
       "<down> <right> <enter> 1 <enter> 9 k 8 1 1",
       3,
       {{"f_2024_03_15_09_05_07.csv", "Name;Note\r\na;edit 1  \r\n"}},
       "f_2024_03_15_09_05_07.csv",
       "f_2024_03_15_09_05_08.csv",
       "Name;Note\r\nedit 2  ;edit 1  \r\n"},  // the save put the cursor in column 1
      {"edited, then copied",
       "<down> <right> <enter> 1 <enter> 9 k 2 copy<enter> k",
       3,
       {{"f_2024_03_15_09_05_07.csv", "Name;Note\r\na;edit 1  \r\n"}},
       "",
       "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowFixture fixture("www.shop");
    const testing::PassingInstallation installation;
    testing::writeFile("plan.csv", original);
    int edits = 0;
    fixture.processes.onEdit = [&edits](const std::string& file) {
      testing::writeFile(file, "edit " + std::to_string(++edits) + "\n");
      return 0;
    };
    fixture.start(keys(kToTheTable + " " + c.run));
    ASSERT_EQ(fixture.run(ProgramStart), c.exitCode) << fixture.console->transcript();
    ASSERT_EQ(stampedTables(), c.savedByTheRun);

    fixture.start(keys(kToMainMenu + " k 8"));
    EXPECT_EQ(fixture.run(ProgramStart), 0);
    auto expected = c.savedByTheRun;
    if (c.keptTable.empty()) {
      EXPECT_FALSE(fixture.transcript().contains("unsaved"));
    } else {
      expected[c.keptAs] = c.keptBytes;
      EXPECT_TRUE(fixture.transcript().contains(
          "Active code page: 1250\n\n\nThe unsaved changes of \"" + c.keptTable +
          "\" were kept as \"" + c.keptAs + "\".\n<...> any key to continue\n" + kMainMenu))
          << fixture.console->transcript();
    }
    EXPECT_EQ(stampedTables(), expected);
    EXPECT_EQ(fileText("plan.csv"), original);

    // Kept once: the start after it finds nothing more.
    fixture.start(keys(kToMainMenu + " 8"));
    EXPECT_EQ(fixture.run(ProgramStart), 0);
    EXPECT_FALSE(fixture.transcript().contains("unsaved"));
    EXPECT_EQ(stampedTables(), expected);
  }
}

// Hand-edited marks: a start neither spins on nor runs out of memory for a column count the
// work table cannot hold; the work table is kept all the same, one item a row.
TEST(UnsavedWork, MarksOfImpossibleColumnsKeepTheWorkTableOneItemARow) {
  FlowFixture fixture("www.shop");
  const testing::PassingInstallation installation;
  testing::writeWorkTable({{"Name", "Note"}, {"a", "x"}});
  const auto bytes = std::filesystem::file_size("wrk_01.txt");
  testing::writeFile("f_changes.txt",
                     "current=1 2147483647 " + std::to_string(bytes) + "\r\ntable=plan.csv\r\n");
  fixture.start(keys(kToMainMenu + " k 8"));
  EXPECT_EQ(fixture.run(ProgramStart), 0) << fixture.console->transcript();
  EXPECT_TRUE(fixture.transcript().contains(
      "The unsaved changes of \"plan.csv\" were kept as \"f_2024_03_15_09_05_07.csv\"."));
  EXPECT_EQ(stampedTables(), (std::map<std::string, std::string>{
                                 {"f_2024_03_15_09_05_07.csv", "Name\r\nNote\r\na\r\nx\r\n"}}));
}

// A work table that is a link leads elsewhere: with marks that say it holds changes, the
// file it leads to is still not copied in as a table.
TEST(UnsavedWork, AWorkTableThatIsALinkIsNotKept) {
  FlowFixture fixture("www.shop");
  const testing::PassingInstallation installation;
  std::filesystem::create_directories("elsewhere");
  testing::writeFile("elsewhere/secret.txt", "\"secret\"\r\n");
  std::error_code linkError;
  std::filesystem::create_symlink("elsewhere/secret.txt", "wrk_01.txt", linkError);
  if (linkError) GTEST_SKIP() << "no symbolic links here: " << linkError.message();
  testing::writeFile("f_changes.txt", "current=1 1 10\r\ntable=plan.csv\r\n");
  fixture.start(keys(kToMainMenu + " 8"));
  EXPECT_EQ(fixture.run(ProgramStart), 0) << fixture.console->transcript();
  EXPECT_FALSE(fixture.transcript().contains("unsaved"));
  EXPECT_TRUE(stampedTables().empty());
  EXPECT_EQ(testing::fileText("elsewhere/secret.txt"), "\"secret\"\r\n");
}

}  // namespace
}  // namespace vorkal
