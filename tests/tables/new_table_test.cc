#include "tables/new_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "editing/load_table.h"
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

const std::string kCreationMenu =
    "---------------------------\n"
    "<1> creating a table (*.csv format)\n"
    "<8> exit\n";
const std::string kClosingMenu =
    "---------------------------\n"
    "create table\n"
    "\n"
    "<1> repeat\n"
    "<2> exit, continue\n";

// Table creation in a fresh working directory.
// Gives a file the modification time 2024-03-15 09:05 local time.
void setModifiedAt20240315At0905(const std::string& path) {
  std::tm local{};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 15;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_isdst = -1;
  const auto system = std::chrono::system_clock::from_time_t(std::mktime(&local));
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(system));
}

struct CreationRun {
  ScopedWorkDir dir;
  ScriptedConsole console;
  RecordingProcesses processes;
  FixedClock clock;
  Session session;

  explicit CreationRun(std::string script)
      : console(std::move(script)), session{{}, console, processes, clock, "www.test"} {}

  /// Runs the creation; the exit code when the program ends, -1 when it returns.
  int run() {
    const auto end = testing::programEndOf([&] { CreateTable(session); });
    return end ? end->exitCode : -1;
  }
  const std::string& transcript() const { return console.transcript(); }
};

TEST(NewTable, FileNameIsTheTrimmedLowerCaseNameWithCsvAdded) {
  struct Case {
    std::string typed;
    std::string fileName;
  };
  const Case cases[] = {
      {"Plan", "plan.csv"},
      {"  My Plan ", "my plan.csv"},
      {"plan.csv", "plan.csv.csv"},
      {"\xc9T\xc9", "\xc9t\xc9.csv"},
      {"...", "....csv"},
      {"", ""},
      {"   ", ""},
      {".", ""},
      {"..", ""},
      {"a/b", ""},
      {"../plan", ""},
      {std::string("a\0b", 3), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(newTableFileName(c.typed), c.fileName);
  }
}

TEST(NewTable, ListingEntryShowsDateTimeSizeAndName) {
  EXPECT_EQ(listingEntry({2024, 3, 15, 9, 5, 7}, 123, "plan.csv"),
            "2024-03-15  09:05  123 plan.csv");
}

TEST(NewTable, WritesHeaderAndOneBlankRow) {
  CreationRun creation("1Plan\n3\nDate\nTask;Note\n\n2");

  EXPECT_EQ(creation.run(), -1);

  EXPECT_EQ(testing::fileText("plan.csv"), "Date;Task,Note; \r\n ; ; \r\n");
  EXPECT_EQ(creation.transcript(), "\n" + kCreationMenu +
                                       "---------------------------\n"
                                       "new table name (without .csv extension) = ? Plan\n"
                                       "\n"
                                       "new table = plan.csv\n"
                                       "\n"
                                       "number of columns = ? 3\n"
                                       "\n"
                                       " 1 column name = ? Date\n"
                                       " 2 column name = ? Task;Note\n"
                                       " 3 column name = ? \n" +
                                       kClosingMenu);
  auto files = listFiles(".");
  EXPECT_EQ(files, std::vector<std::string>{"plan.csv"}) << "no temporary file is left";

  // The new table opens with its columns and its one blank row.
  creation.session.state.chosenTable = "plan.csv";
  LoadTable(creation.session);
  EXPECT_EQ(creation.session.state.columnCount, 3);
  EXPECT_EQ(testing::fileText("wrk_01.txt"),
            "\"Date\"\r\n\"Task,Note\"\r\n\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n");
}

TEST(NewTable, OneColumnTakesTheTypedTextOfItsAnswer) {
  struct Case {
    std::string answer;
    std::string text;
  };
  const Case cases[] = {
      {"Name", "Name\r\n \r\n"}, {"a, b", "a\r\n \r\n"},      {"\"a, b\"", "a, b\r\n \r\n"},
      {"  x  ", "x\r\n \r\n"},   {"\"a;b\"", "a,b\r\n \r\n"}, {"", " \r\n \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    CreationRun creation("1one\n1\n" + c.answer + "\n2");

    EXPECT_EQ(creation.run(), -1);

    EXPECT_EQ(testing::fileText("one.csv"), c.text);
  }
}

TEST(NewTable, ExistingTableStaysUnlessReplaceIsChosen) {
  for (const std::string key : {"1", "\r", "x", "\x1b[A"}) {
    SCOPED_TRACE(key);
    CreationRun creation("1plan\n" + key + "8");
    testing::writeFile("plan.csv", "old\r\n");
    setModifiedAt20240315At0905("plan.csv");

    EXPECT_EQ(creation.run(), -1);

    EXPECT_EQ(testing::fileText("plan.csv"), "old\r\n");
    EXPECT_TRUE(
        creation.transcript().ends_with("new table name (without .csv extension) = ? plan\n"
                                        "2024-03-15  09:05  5 plan.csv\n"
                                        "\n"
                                        "---------------------------\n"
                                        "table already exists\n"
                                        "\n"
                                        "<1> or <Enter> exit\n"
                                        "<2> delete table and create new\n" +
                                        kCreationMenu))
        << creation.transcript();
  }
}

TEST(NewTable, ReplacingNeedsAValidColumnCount) {
  struct Case {
    std::string answers;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"0\n", "old\r\n", "number of columns is wrong\n"},
      {"-4\n", "old\r\n", "number of columns is wrong\n"},
      {"many\n", "old\r\n", "number of columns is wrong\n"},
      {"1\nFresh\n", "Fresh\r\n \r\n", " 1 column name = ? Fresh\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    CreationRun creation("1plan\n2" + c.answers + "2");
    testing::writeFile("plan.csv", "old\r\n");

    EXPECT_EQ(creation.run(), -1);

    EXPECT_EQ(testing::fileText("plan.csv"), c.text);
    EXPECT_TRUE(creation.transcript().ends_with(c.shown + kClosingMenu)) << creation.transcript();
  }
}

TEST(NewTable, WrongNameWritesNothingAndOffersToRepeat) {
  for (const std::string name : {"", "   ", ".", "..", "a/b", "\"../escape\""}) {
    SCOPED_TRACE(name);
    CreationRun creation("1" + name + "\nx18");

    EXPECT_EQ(creation.run(), -1);

    EXPECT_TRUE(listFiles(".").empty());
    EXPECT_TRUE(creation.transcript().ends_with("new table name (without .csv extension) = ? " +
                                                name + "\ntable name is wrong\n" + kClosingMenu +
                                                kCreationMenu))
        << creation.transcript();
  }
}

TEST(NewTable, WriteFailureIsReported) {
  CreationRun creation("1" + std::string(300, 'n') + "\n1\nName\n2");

  EXPECT_EQ(creation.run(), -1);

  const std::string& transcript = creation.transcript();
  const auto reported = transcript.find("\ntable could not be written: ");
  ASSERT_NE(reported, std::string::npos) << transcript;
  EXPECT_TRUE(transcript.ends_with(kClosingMenu));
  EXPECT_EQ(transcript.find('\n', reported + 1) + 1, transcript.size() - kClosingMenu.size())
      << "one line of report before the closing menu";
  EXPECT_TRUE(listFiles(".").empty());
}

TEST(NewTable, ExitLeavesAtOnce) {
  CreationRun creation("x8");

  EXPECT_EQ(creation.run(), -1);

  EXPECT_EQ(creation.transcript(), "\n" + kCreationMenu);
}

}  // namespace
}  // namespace vorkal
