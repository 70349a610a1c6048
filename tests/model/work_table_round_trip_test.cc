#include <gtest/gtest.h>

#include <string>

#include "model/work_table_items.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

TEST(WorkTable, CellTextsSurviveAWriteAndARead) {
  const Row row = {"a, b",      "  leading", "trailing  ",
                   "",          " ",         "x,y,z",
                   "tab\there", "it's",      std::string(kItemLimit, 'q')};
  testing::ScopedWorkDir dir;
  const int columns = static_cast<int>(row.size());
  WorkTableWriter out("table.txt", columns);
  out.writeRow(row);
  out.writeItemPair(row[0], row[1]);  // two items on one line, as date rows are written
  out.writeEmptyItems(columns - 2);
  ASSERT_TRUE(out.commit());

  WorkTableReader in("table.txt");
  Row back;
  ASSERT_TRUE(in.readRow(back, static_cast<int>(row.size())));
  EXPECT_EQ(back, row);
  EXPECT_EQ(in.readItem(), row[0]);
  EXPECT_EQ(in.readItem(), row[1]);
  for (int i = 2; i < columns; ++i) EXPECT_EQ(in.readItem(), "");
  EXPECT_TRUE(in.atEnd());
}

}  // namespace
}  // namespace vorkal
