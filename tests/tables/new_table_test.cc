/*
 * Drives CreateTable with scripted keys and checks the files on disk and the transcript, after
 * direct checks of the functions that build the file name and the listing entry. A script opens
 * with the menu key, goes on with the typed answers and ends with the key that leaves the menu
 * then shown: 2 on the closing menu, 8 on the creation menu. A script that stops short would end
 * the input, and the run would not give kReturned.
 */
#include "tables/new_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "editing/load_table.h"
#include "platform/files.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::keys;

// Expected transcripts are put together from this menu and the closing one, so a changed wording
// has to be followed only here.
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

// Gives a file the modification time 2024-03-15 09:05 local time.
void setModifiedAt20240315At0905(const std::string& path) {
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 2 is March.
  local.tm_year = 2024 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 15;
  local.tm_hour = 9;
  local.tm_min = 5;
  // With -1 mktime works out whether daylight saving time applies; a fixed value could shift the
  // hour in some time zones.
  local.tm_isdst = -1;
  const auto system = std::chrono::system_clock::from_time_t(std::mktime(&local));
  // The file clock may count from another epoch than the system clock, so the time is converted
  // first.
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(system));
}

TEST(NewTable, FileNameIsTheTrimmedLowerCaseNameWithCsvAdded) {
  struct Case {
    std::string typed;
    std::string fileName;
  };
  // An empty result means that the name is refused. The extension is added even where it is
  // present, so "plan.csv" gives "plan.csv.csv". The name with a NUL byte needs its explicit
  // length of 3, or the string would end after "a".
  const Case cases[] = {
      {"Plan", "plan.csv"},
      {"  My Plan ", "my plan.csv"},
      {"plan.csv", "plan.csv.csv"},
      {"\xc9T\xc9", "\xc9t\xc9.csv"},
      {"...", ""},  // Windows drops a name's trailing dots: refused everywhere
      {"nul", ""},
      {"a?b", ""},
      {"", ""},
      {"   ", ""},
      {".", ""},
      {"..", ""},
      {"a/b", ""},
      {"../plan", ""},
      {"..\\plan", ""},
      {"c:plan", ""},
      {std::string("a\0b", 3), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(newTableFileName(c.typed), c.fileName);
  }
}

TEST(NewTable, ListingEntryShowsDateTimeSizeAndName) {
  // Month, day, hour and minute are padded to two digits; the seconds, 7 here, do not appear.
  EXPECT_EQ(listingEntry({2024, 3, 15, 9, 5, 7}, 123, "plan.csv"),
            "2024-03-15  09:05  123 plan.csv");
}

TEST(NewTable, WritesHeaderAndOneBlankRow) {
  FlowFixture fixture;
  // After the menu key come the name, the column count and three column names, the third an empty
  // line; 2 then leaves the closing menu.
  Session& s = fixture.start(keys("1 Plan<enter> 3<enter> Date<enter> Task;Note<enter> <enter> 2"));

  EXPECT_EQ(fixture.run(CreateTable), FlowFixture::kReturned);

  // A ";" typed in a column name is stored as ",", since ";" separates the columns. The empty name
  // becomes one blank, like the cells of the row below.
  EXPECT_EQ(testing::fileText("plan.csv"), "Date;Task,Note; \r\n ; ; \r\n");
  EXPECT_EQ(fixture.transcript().text(), "\n" + kCreationMenu +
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
  s.state.chosenTable = "plan.csv";
  LoadTable(s);
  EXPECT_EQ(s.state.columnCount, 3);
  // Six cells, one to a line: the three column names, then the three blanks of the only row.
  EXPECT_EQ(testing::fileText("wrk_01.txt"),
            "\"Date\"\r\n\"Task,Note\"\r\n\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n");
}

TEST(NewTable, OneColumnTakesTheTypedTextOfItsAnswer) {
  struct Case {
    std::string answer;
    std::string text;
  };
  // An unquoted answer ends at its comma, so "a, b" gives "a", while quotes keep the comma. Blanks
  // around an unquoted answer are dropped, and an empty answer becomes one blank.
  const Case cases[] = {
      {"Name", "Name\r\n \r\n"}, {"a, b", "a\r\n \r\n"},      {"\"a, b\"", "a, b\r\n \r\n"},
      {"  x  ", "x\r\n \r\n"},   {"\"a;b\"", "a,b\r\n \r\n"}, {"", " \r\n \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    FlowFixture fixture;
    // The answer stays outside keys(), which would take its quotes as script syntax and drop its
    // blanks.
    fixture.start(keys("1 one<enter> 1<enter>") + c.answer + keys("<enter> 2"));

    EXPECT_EQ(fixture.run(CreateTable), FlowFixture::kReturned);

    EXPECT_EQ(testing::fileText("one.csv"), c.text);
  }
}

TEST(NewTable, ExistingTableStaysUnlessReplaceIsChosen) {
  // Keys that the menu does not offer, "x" and "<up>", keep the table just as 1 and Enter do. Each
  // leads back to the creation menu, where 8 leaves.
  for (const std::string key : {"1", "<enter>", "x", "<up>"}) {
    SCOPED_TRACE(key);
    FlowFixture fixture;
    fixture.start(keys("1 plan<enter> " + key + " 8"));
    testing::writeFile("plan.csv", "old\r\n");
    // A fixed time makes the listing line predictable; its size of 5 is the length of "old\r\n".
    setModifiedAt20240315At0905("plan.csv");

    EXPECT_EQ(fixture.run(CreateTable), FlowFixture::kReturned);

    EXPECT_EQ(testing::fileText("plan.csv"), "old\r\n");
    EXPECT_TRUE(
        fixture.transcript().endsWith("new table name (without .csv extension) = ? plan\n"
                                      "2024-03-15  09:05  5 plan.csv\n"
                                      "\n"
                                      "---------------------------\n"
                                      "table already exists\n"
                                      "\n"
                                      "<1> or <Enter> exit\n"
                                      "<2> delete table and create new\n" +
                                      kCreationMenu));
  }
}

TEST(NewTable, ReplacingNeedsAValidColumnCount) {
  struct Case {
    std::string answers;
    std::string text;
    std::string shown;
  };
  // Pressing 2 alone does not delete anything: the old table survives until a valid column count
  // is given, so "0", "-4" and "many" leave "old\r\n" in place.
  const Case cases[] = {
      {"0<enter>", "old\r\n", "number of columns is wrong\n"},
      {"-4<enter>", "old\r\n", "number of columns is wrong\n"},
      {"many<enter>", "old\r\n", "number of columns is wrong\n"},
      {"1<enter> Fresh<enter>", "Fresh\r\n \r\n", " 1 column name = ? Fresh\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    FlowFixture fixture;
    fixture.start(keys("1 plan<enter> 2 " + c.answers + " 2"));
    testing::writeFile("plan.csv", "old\r\n");

    EXPECT_EQ(fixture.run(CreateTable), FlowFixture::kReturned);

    EXPECT_EQ(testing::fileText("plan.csv"), c.text);
    EXPECT_TRUE(fixture.transcript().endsWith(c.shown + kClosingMenu));
  }
}

TEST(NewTable, WrongNameWritesNothingAndOffersToRepeat) {
  for (const std::string name : {"", "   ", ".", "..", "a/b", "\"../escape\""}) {
    SCOPED_TRACE(name);
    FlowFixture fixture;
    // On the closing menu x does nothing, 1 brings the creation menu back and 8 leaves it. The
    // name is added outside keys() so that its blanks and quotes arrive as typed.
    fixture.start(keys("1") + name + keys("<enter> x 1 8"));

    EXPECT_EQ(fixture.run(CreateTable), FlowFixture::kReturned);

    EXPECT_TRUE(listFiles(".").empty());
    EXPECT_TRUE(fixture.transcript().endsWith("new table name (without .csv extension) = ? " +
                                              name + "\ntable name is wrong\n" + kClosingMenu +
                                              kCreationMenu));
  }
}

TEST(NewTable, WriteFailureIsReported) {
  FlowFixture fixture;
  // A name of 300 characters passes the name check, but common file systems allow 255 at most, so
  // the failure comes when the file is written.
  fixture.start(keys("1") + std::string(300, 'n') + keys("<enter> 1<enter> Name<enter> 2"));

  EXPECT_EQ(fixture.run(CreateTable), FlowFixture::kReturned);

  const std::string transcript = fixture.transcript().text();
  const auto reported = transcript.find("\ntable could not be written: ");
  ASSERT_NE(reported, std::string::npos) << transcript;
  EXPECT_TRUE(transcript.ends_with(kClosingMenu));
  // The match begins at the newline before the message, so the search for the end of the report
  // starts one further on. The newline found there must stand directly before the closing menu.
  EXPECT_EQ(transcript.find('\n', reported + 1) + 1, transcript.size() - kClosingMenu.size())
      << "one line of report before the closing menu";
  // Neither a partial table nor a temporary file may stay behind.
  EXPECT_TRUE(listFiles(".").empty());
}

TEST(NewTable, ExitLeavesAtOnce) {
  FlowFixture fixture;
  // The x is ignored without the menu being printed again.
  fixture.start(keys("x 8"));

  EXPECT_EQ(fixture.run(CreateTable), FlowFixture::kReturned);

  EXPECT_EQ(fixture.transcript().text(), "\n" + kCreationMenu);
}

}  // namespace
}  // namespace vorkal
