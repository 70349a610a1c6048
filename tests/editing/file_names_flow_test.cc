// Tables whose names are not ASCII, in a folder whose name is not ASCII either: listed,
// chosen, loaded, edited, saved and copied, and made new, with names typed in code page 1250.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "editing/load_table.h"
#include "editing/save_table.h"
#include "platform/file_paths.h"
#include "platform/files.h"
#include "support/flow_fixture.h"
#include "tables/new_table.h"
#include "tables/table_chooser.h"

namespace vorkal {
namespace {

using testing::FlowFixture;

// The names as the system holds them (UTF-8), and as code page 1250 shows and types them.
const std::string kFolder = "mapa \xC5\xBEute";            // "mapa žute"
const std::string kCasa = "\xC4\x8D\x61\xC5\xA1\x61.csv";  // "čaša.csv"
const std::string kCasaIn1250 = "\xE8\x61\x9A\x61.csv";
const std::string kCaj = "\xC4\x8D\x61j.csv";  // "čaj.csv"
const std::string kCajIn1250 = "\xE8\x61j";
constexpr const char* kStamp = "2024_03_15_09_05_07";

class FileNamesFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's own directory is ASCII; the work happens in a folder inside it.
    ASSERT_TRUE(makeDirectory(kFolder));
    std::error_code error;
    std::filesystem::current_path(systemPath(kFolder), error);
    ASSERT_FALSE(error) << error.message();
    fixture.state.codePage = "1250";
  }

  std::string shownSoFar() const { return fixture.console->transcript(); }

  FlowFixture fixture;  // takes the process back to where it was at its end
};

// The chooser of *.csv tables, its choice kept as the main menu keeps it for the loading.
void chooseCsvTable(Session& s) {
  s.state.chosenTable = ChooseTable(s, "csv").table;
}

TEST_F(FileNamesFlowTest, ATableIsListedChosenEditedSavedAndCopiedUnderATypedName) {
  ASSERT_FALSE(writeFileAtomically(kCasa, "Name;Note\r\n\xE8\x61j;old\r\n"));
  Session& choosing = fixture.start("131\n");
  ASSERT_EQ(fixture.run(chooseCsvTable), FlowFixture::kReturned);
  EXPECT_NE(shownSoFar().find("        1  " + kCasaIn1250 + "\n"), std::string::npos)
      << shownSoFar();
  EXPECT_EQ(choosing.state.chosenTable, kCasa);

  fixture.carry();
  // The save, any key; "2" copies under the typed name, any key; "8" and Enter go back.
  Session& s = fixture.start("k2" + kCajIn1250 + "\nk8\r");
  LoadTable(s);
  ASSERT_EQ(s.state.columnCount, 2);
  WorkTable table(s.state.columnCount);
  ASSERT_EQ(table.replaceRows(2, 1, {Row{"\xE8\x61j", "new"}}), std::nullopt);
  SaveTable(s, table);

  const std::string edited = "Name;Note\r\n\xE8\x61j;new\r\n";
  EXPECT_EQ(readWholeFile(std::string("f_") + kStamp + ".csv"), edited);
  EXPECT_TRUE(fileExists(std::string("f_") + kStamp + ".htm"));
  EXPECT_TRUE(fileExists(std::string("htm_out/f_") + kStamp + ".htm"));
  // The typed name, in the system's text; never the code page's bytes.
  EXPECT_EQ(readWholeFile(kCaj), edited) << shownSoFar();
  EXPECT_EQ(readWholeFile(kCasa), "Name;Note\r\n\xE8\x61j;old\r\n");
  EXPECT_FALSE(fileExists(kCajIn1250 + ".csv"));
  EXPECT_NE(shownSoFar().find("copy to ========== " + kCajIn1250 + ".csv "), std::string::npos)
      << shownSoFar();
}

TEST_F(FileNamesFlowTest, ANameTheCodePageCannotShowIsListedWithMarksAndOpensItsOwnFile) {
  const std::string japan = "\xE6\x97\xA5\xE6\x9C\xAC.csv";  // 日本.csv
  ASSERT_FALSE(writeFileAtomically(japan, "A\r\nb\r\n"));
  ASSERT_FALSE(writeFileAtomically("zz.csv", "A\r\nb\r\n"));
  Session& s = fixture.start("132\n");
  ASSERT_EQ(fixture.run(chooseCsvTable), FlowFixture::kReturned);
  EXPECT_NE(shownSoFar().find("        2  ??.csv\n"), std::string::npos) << shownSoFar();
  EXPECT_EQ(s.state.chosenTable, japan);
}

TEST_F(FileNamesFlowTest, ANewTableTakesTheTypedNameInTheSystemsText) {
  // "1" makes a table: its name, one column named "Note"; "2" leaves.
  fixture.start("1" + kCasaIn1250.substr(0, kCasaIn1250.size() - 4) + "\n1\nNote\n2");
  ASSERT_EQ(fixture.run(CreateTable), FlowFixture::kReturned);
  EXPECT_EQ(readWholeFile(kCasa), "Note\r\n \r\n") << shownSoFar();
  EXPECT_NE(shownSoFar().find("new table = " + kCasaIn1250 + "\n"), std::string::npos)
      << shownSoFar();

  // Made again: the listing of the table that exists shows its name as typed.
  fixture.start("1" + kCasaIn1250.substr(0, kCasaIn1250.size() - 4) + "\n1");
  fixture.run(CreateTable);
  EXPECT_NE(shownSoFar().find("  9 " + kCasaIn1250 + "\n"), std::string::npos) << shownSoFar();
}

}  // namespace
}  // namespace vorkal
