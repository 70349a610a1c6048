// Typed answers that become file names, column names or cells, at every prompt that asks for
// one: tabs are text, characters the code page lacks are refused and the question is asked
// again, and names Windows forbids are refused on every system. The lines are typed as a
// terminal sends them (UTF-8) under code page 1250; the same table runs on Linux and on
// Windows.
#include <gtest/gtest.h>

#include <string>

#include "editing/columns.h"
#include "editing/save_table.h"
#include "platform/files.h"
#include "support/flow_fixture.h"
#include "tables/new_table.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::readWorkTable;

enum class Prompt { newTable, newTableColumn, copy, insertedColumn, renamedColumn };

struct Case {
  Prompt prompt;
  std::string typed;  ///< the answers, each ended by "\n": the last one is taken
  std::string kept;   ///< the file written, or the column's name in the table
  std::string said;   ///< a message the answers bring; "" for none
};

constexpr const char* kNoname = "noname_2024_03_15_09_05_07.csv";
const std::string kLacking = "The answer holds characters that code page 1250 does not have:\n";
const std::string kWrongName = "table name is wrong";
const std::string kNotAFile = "cannot be a file name; the table is copied as noname_.";

Session& startIn1250(FlowFixture& fixture, const std::string& script) {
  fixture.state.codePage = "1250";
  Session& s = fixture.start(script);
  fixture.console->setCodePage(1250);
  fixture.console->typeUtf8(true);
  return s;
}

// The .csv files in the working directory, but the open table's.
std::string writtenTable() {
  std::string written;
  for (const auto& name : listFiles(".")) {
    if (name.ends_with(".csv") && name != "plan.csv") written += name;
  }
  return written;
}

// Answers the case's prompt; returns what it kept.
std::string answer(FlowFixture& fixture, const Case& c) {
  switch (c.prompt) {
    case Prompt::newTable: {
      // A refused name goes to the closing menu; a taken one asks for one column first.
      const bool refused = c.said == kWrongName;
      startIn1250(fixture, "1" + c.typed + (refused ? "2" : "1\nx\n2"));
      fixture.run(CreateTable);
      return writtenTable();
    }
    case Prompt::newTableColumn:
      startIn1250(fixture, "1t\n1\n" + c.typed + "2");
      fixture.run(CreateTable);
      return testing::fileText("t.csv").substr(0, testing::fileText("t.csv").find("\r\n"));
    case Prompt::copy: {
      fixture.openTable({{"A"}, {"a"}});
      Session& s = startIn1250(fixture, c.typed + "k");
      CopyTable(s, fixture.workTable());
      return writtenTable();
    }
    case Prompt::insertedColumn: {
      fixture.openTable({{"A"}, {"a"}});
      Session& s = startIn1250(fixture, "3x\r9\n" + c.typed + "98");
      TableStructureMenu(s, fixture.workTable());
      return readWorkTable(2).at(0).at(1);
    }
    case Prompt::renamedColumn: {
      fixture.openTable({{"A"}, {"a"}});
      Session& s = startIn1250(fixture, "23" + c.typed + "88");
      TableStructureMenu(s, fixture.workTable());
      return readWorkTable(1).at(0).at(0);
    }
  }
  return {};
}

TEST(TypedAnswers, AreKeptAsTypedOrRefusedBeforeAnythingIsWritten) {
  using enum Prompt;
  const Case cases[] = {
      {newTable, "Notes\n", "notes.csv", ""},
      {newTable,
       "\xC4\x8D"
       "aj\n",
       "\xC4\x8D"
       "aj.csv",
       ""},  // čaj: a letter of 1250
      {newTable, "com0\n", "com0.csv", ""},
      // A tab is text: in a name Windows refuses it, as every control character.
      {newTable, "Tab\tName\n", "", kWrongName},
      // 中 is no character of 1250: it would be "?", so the name is asked again.
      {newTable, "a\xE4\xB8\xAD\nab\n", "ab.csv", kLacking + "\xE4\xB8\xAD\n"},
      {newTable, "a?b\n", "", kWrongName},
      {newTable, "a*b\n", "", kWrongName},
      {newTable, "a\"b\n", "", kWrongName},
      {newTable, "a<b>|c\n", "", kWrongName},
      {newTable, "nul\n", "", kWrongName},
      {newTable, "CON\n", "", kWrongName},
      {newTable, "aux.txt\n", "", kWrongName},
      {newTable, "com1\n", "", kWrongName},
      {newTable, "lpt9\n", "", kWrongName},
      {newTable, "notes.\n", "", kWrongName},
      {newTableColumn, "A\tB\n", "A\tB", ""},
      {newTableColumn, "c\xE4\xB8\xAD\nc\n", "c", kLacking + "\xE4\xB8\xAD\n"},
      {copy, "kept\n", "kept.csv", ""},
      {copy, "a?b\n", kNoname, kNotAFile},
      {copy, "nul\n", kNoname, kNotAFile},
      {copy, "Tab\tName\n", kNoname, kNotAFile},
      // Øre ŝ ā: none of Ø, ŝ, ā is in 1250 (Windows would write "Ore s a" for them).
      {copy, "\xC3\x98re \xC5\x9D \xC4\x81\nore\n", "ore.csv",
       kLacking + "\xC3\x98 \xC5\x9D \xC4\x81\n"},
      {insertedColumn, "n\tm\n", "n\tm", ""},
      {insertedColumn, "n\xE4\xB8\xAD\nn\n", "n", kLacking + "\xE4\xB8\xAD\n"},
      {renamedColumn, "r\ts\n", "r\ts", ""},
      {renamedColumn, "r\xE4\xB8\xAD\nr\n", "r", kLacking + "\xE4\xB8\xAD\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FlowFixture fixture;
    EXPECT_EQ(answer(fixture, c), c.kept);
    const std::string out = fixture.console->transcript();
    if (c.said.empty()) {
      EXPECT_EQ(out.find(kLacking), std::string::npos) << out;
      EXPECT_EQ(out.find(kWrongName), std::string::npos) << out;
      EXPECT_EQ(out.find(kNotAFile), std::string::npos) << out;
    } else {
      EXPECT_NE(out.find(c.said), std::string::npos) << out;
    }
  }
}

TEST(TypedAnswers, ARefusedAnswerIsAskedForAgainWithItsPrompt) {
  FlowFixture fixture;
  startIn1250(fixture, "1t\n1\nc\xE4\xB8\xAD\nc\n2");
  fixture.run(CreateTable);
  EXPECT_TRUE(fixture.transcript().containsInOrder(
      {" 1 column name = ? c\xE4\xB8\xAD\n", kLacking + "\xE4\xB8\xAD\n",
       "They would be stored as \"?\".\n", " 1 column name = ? c\n"}));
  EXPECT_EQ(testing::fileText("t.csv"), "c\r\n \r\n");
}

}  // namespace
}  // namespace vorkal
