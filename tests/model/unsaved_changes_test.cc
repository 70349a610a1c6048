/*
 * Checks the marks that tell, at the next start, whether the work table holds changes not yet
 * saved and how many columns it has. The first tests feed marks and a file size straight to
 * unsavedColumnCount and take the marks through their text form. The later ones let a WorkTable
 * write the marks file as it is changed, undone and saved, and ask findUnsavedChanges after each
 * step. The marks are written before the changed table takes its place, so they can name two
 * versions, and the size of the file on disk tells which one is there.
 */
#include "model/unsaved_changes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/work_table.h"
#include "platform/files.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::readWorkTable;
using testing::ScopedWorkDir;
using testing::writeFile;
using testing::writeWorkTable;

TEST(ChangeMarks, TellWhetherTheWorkTableOfASizeHoldsUnsavedChanges) {
  // Each state holds whether the table is changed, its column count and its size in bytes.
  const WorkTableState clean{false, 2, 100};
  const WorkTableState changed{true, 2, 120};
  const WorkTableState widened{true, 3, 150};
  // Marks hold the table's name, the current version, the next one if a change is under way, and
  // the unchanged version. With clean at 100 bytes and changed at 120, a file of 120 bytes means
  // the change took its place, so 2 columns are reported; at 100 it did not, and nothing is
  // unsaved. A size that fits neither version, or both, is taken as changed, so that work is kept
  // when in doubt.
  const struct {
    const char* name;
    ChangeMarks marks;
    std::uint64_t bytes;
    std::optional<int> columns;
  } cases[] = {
      {"changed, the size no longer matters", {"t", changed, {}, {}}, 999, 2},
      {"first change in place", {"t", clean, changed, {}}, 120, 2},
      {"killed before the first change took its place", {"t", clean, changed, {}}, 100, {}},
      {"a change of the columns in place", {"t", changed, widened, {}}, 150, 3},
      {"killed before the change of the columns", {"t", changed, widened, {}}, 120, 2},
      {"a size of neither version counts as changed", {"t", changed, widened, {}}, 7, 2},
      {"the same size both ways counts as changed",
       {"t", clean, WorkTableState{true, 2, 100}, {}},
       100,
       2},
      {"marks of no columns keep nothing", {"t", WorkTableState{true, 0, 0}, {}, {}}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(unsavedColumnCount(c.marks, c.bytes), c.columns);
  }
}

// Marks edited by hand: a column count that the work table's bytes cannot hold would have
// the table read as rows of billions of cells. Such a record is ignored; a work table whose
// columns no record tells is still kept, one item a row.
TEST(ChangeMarks, ARecordOfMoreColumnsThanTheTableCanHoldIsIgnored) {
  const WorkTableState changed{true, 2, 120};
  const WorkTableState widened{true, 3, 150};
  // A record is dropped when its columns exceed what its bytes can hold: 458 bytes allow 459
  // columns, as the last case shows. What remains decides. If the next version is dropped, the
  // current one in place still gives its 2 columns; if the current one is dropped and the file
  // does not have the size of the next, one column is the fallback. The unchanged flag of a
  // dropped record is not believed either, so that table is kept too.
  const struct {
    const char* name;
    ChangeMarks marks;
    std::uint64_t bytes;
    std::optional<int> columns;
  } cases[] = {
      {"2^31 columns in 458 bytes", {"t", WorkTableState{true, 2147483647, 458}, {}}, 458, 1},
      {"a billion columns of a claimed size far beyond the file",
       {"t", WorkTableState{true, 1000000000, 99999999999}, {}},
       458,
       1},
      {"negative columns", {"t", WorkTableState{true, -5, 100}, {}}, 100, 1},
      {"unchanged, all the same", {"t", WorkTableState{false, 2147483647, 458}, {}}, 458, 1},
      {"a next version that cannot be held, the current in place",
       {"t", changed, WorkTableState{true, 1000000, 130}},
       120,
       2},
      {"a current that cannot be held, the next in place",
       {"t", WorkTableState{true, 1000000, 100}, widened},
       150,
       3},
      {"a current that cannot be held, the next not in place",
       {"t", WorkTableState{true, 1000000, 100}, widened},
       100,
       1},
      {"the most columns the bytes hold", {"t", WorkTableState{true, 459, 458}, {}}, 458, 459},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(unsavedColumnCount(c.marks, c.bytes), c.columns);
  }
}

TEST(ChangeMarks, ReadBackAsWritten) {
  // The names carry a space, a semicolon and an equals sign, which must not be taken for part of
  // the format, and the sizes and the last number need 64 bits.
  const ChangeMarks marks[] = {
      {"plan.csv", {true, 3, 12345}, {}, {}},
      {"my plan; 2025=.csv", {false, 1, 0}, WorkTableState{true, 2, 99999999999}, {}},
      {"t.csv", {true, 2, 120}, {}, UnchangedVersion{100, 18446744073709551615ULL}},
  };
  for (const auto& m : marks) {
    SCOPED_TRACE(m.tableName);
    EXPECT_EQ(parseChangeMarks(formatChangeMarks(m)), m);
  }
  // Marks are refused as a whole if one part is bad: no text, no current version, a current
  // version with a number missing, a flag other than 0 or 1, a next version that is no number, or
  // an unchanged version with one number instead of two.
  for (const char* text :
       {"", "table=x\r\n", "current=1 2\r\ntable=x\r\n", "current=2 2 3\r\ntable=x\r\n",
        "current=1 2 3\r\nnext=a\r\ntable=x\r\n", "current=1 2 3\r\nunchanged=5\r\ntable=x\r\n"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parseChangeMarks(text), std::nullopt);
  }
}

std::vector<Row> smallTable() {
  return {{"Name", "Note"}, {"a", "x"}, {"b", "y"}};
}

TEST(ChangeMarks, FollowTheChangesOfTheOpenTableUntilItIsSaved) {
  ScopedWorkDir dir;
  writeWorkTable(smallTable());
  WorkTable table(2);
  // Gives the name to be written with later marks; the file itself appears with the first change.
  table.markChangesOf("plan.csv");
  EXPECT_FALSE(findUnsavedChanges());
  EXPECT_FALSE(fileExists(kChangeMarksFile));

  ASSERT_EQ(table.replaceRows(2, 1, {Row{"a", "changed"}}), std::nullopt);
  auto unsaved = findUnsavedChanges();
  ASSERT_TRUE(unsaved);
  EXPECT_EQ(unsaved->tableName, "plan.csv");
  EXPECT_EQ(unsaved->columnCount, 2);

  // A column more, then changes of the same columns: the marks follow the column count.
  ASSERT_EQ(table.rewriteRows(3,
                              [](int, const Row& row, Row& out) {
                                // Name stays in the first column and Note moves to the third,
                                // which leaves the second as the new, empty one.
                                out[0] = row[0];
                                out[2] = row[1];
                              }),
            std::nullopt);
  EXPECT_EQ(findUnsavedChanges()->columnCount, 3);
  for (int i = 0; i < 3; ++i) {
    // Replacing 0 rows at row 2 inserts one before it. Each insertion makes the file longer, so
    // marks that were not renewed would no longer have its size.
    ASSERT_EQ(table.replaceRows(2, 0, {Row{"new", "", std::string(i + 1, 'z')}}), std::nullopt);
    EXPECT_EQ(findUnsavedChanges()->columnCount, 3);
  }

  // Saving removes the marks file and renames the open table, so the deletion that follows is
  // recorded under the new name.
  table.markSaved("f_2024_03_15_09_05_07.csv");
  EXPECT_FALSE(findUnsavedChanges());
  EXPECT_FALSE(fileExists(kChangeMarksFile));
  ASSERT_EQ(table.replaceRows(2, 1, std::vector<Row>{}), std::nullopt);
  unsaved = findUnsavedChanges();
  ASSERT_TRUE(unsaved);
  EXPECT_EQ(unsaved->tableName, "f_2024_03_15_09_05_07.csv");
  EXPECT_EQ(unsaved->columnCount, 3);
}

// Regression: a work table undone back to the table as loaded was kept at the next start as
// an "f_" file equal to the table.
TEST(ChangeMarks, AWorkTableBackAtItsLoadedBytesHoldsNothingToKeep) {
  ScopedWorkDir dir;
  writeWorkTable(smallTable());
  {
    WorkTable table(2);
    table.markChangesOf("plan.csv");
    ASSERT_EQ(table.replaceRows(2, 1, {Row{"a", "changed"}}), std::nullopt);
    // Two changes, so that the first undo leaves one in place and the second is what brings the
    // loaded bytes back.
    ASSERT_EQ(table.replaceRows(3, 1, {Row{"b", "changed too"}}), std::nullopt);
    ASSERT_TRUE(table.undo().done);
    EXPECT_TRUE(findUnsavedChanges());  // one change is still there
    ASSERT_TRUE(table.undo().done);
    EXPECT_EQ(readWorkTable(2), smallTable());
    EXPECT_FALSE(findUnsavedChanges());
    ASSERT_TRUE(table.redo().done);
    EXPECT_TRUE(findUnsavedChanges());
    ASSERT_TRUE(table.undo().done);
  }
  // Bytes of the loaded size that differ are still changes.
  std::string sameSize = fileText(WorkTable::kFile);
  // The size still equals that of the loaded table, so the change can be noticed just by comparing
  // contents.
  sameSize[sameSize.find('x')] = 'X';
  writeFile(WorkTable::kFile, sameSize);
  EXPECT_TRUE(findUnsavedChanges());
}

TEST(ChangeMarks, AChangeWhoseMarksCannotBeWrittenIsNotMade) {
  ScopedWorkDir dir;
  writeWorkTable(smallTable());
  const std::string before = fileText(WorkTable::kFile);
  std::filesystem::create_directory(kChangeMarksFile);  // in the way of the marks
  WorkTable table(2);
  table.markChangesOf("plan.csv");
  EXPECT_NE(table.replaceRows(2, 1, {Row{"a", "changed"}}), std::nullopt);
  // The marks have to be written first: a change put in place without them would not be recognised
  // as unsaved at the next start.
  EXPECT_EQ(fileText(WorkTable::kFile), before);
  EXPECT_EQ(readWorkTable(2), smallTable());
  // The table still reads as it was.
  Row row;
  // Read through the same object, since a refused change must leave its row positions in step with
  // the file as well.
  ASSERT_TRUE(table.readRow(2, row));
  EXPECT_EQ(row, (Row{"a", "x"}));
}

}  // namespace
}  // namespace vorkal
