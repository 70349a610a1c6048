/*
 * Checks an index that maps row numbers to byte offsets through checkpoints a fixed step apart.
 * Tests build it with append, alter it with splice and compare the whole list through
 * expectCheckpoints, which also looks up the first and last row that belong to each checkpoint. A
 * new index already holds row 1 at offset 0, so the loops append from the second checkpoint on.
 */
#include "model/row_index.h"

#include <gtest/gtest.h>

namespace vorkal {
namespace {

constexpr int kStep = RowIndex::kStep;

std::vector<RowIndex::Checkpoint> all(const RowIndex& index) {
  std::vector<RowIndex::Checkpoint> checkpoints;
  for (std::size_t i = 0; i < index.size(); ++i) checkpoints.push_back(index.at(i));
  return checkpoints;
}

void expectCheckpoints(const RowIndex& index,
                       const std::vector<std::pair<int, std::uint64_t>>& want) {
  const auto got = all(index);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].row, want[i].first) << i;
    EXPECT_EQ(got[i].offset, want[i].second) << i;
    // Every row from a checkpoint to the next finds that checkpoint.
    EXPECT_EQ(index.find(want[i].first), i);
    if (i + 1 < want.size()) {
      EXPECT_EQ(index.find(want[i + 1].first - 1), i);
    }
  }
}

TEST(RowIndex, FindsTheCheckpointAtOrBeforeARow) {
  RowIndex index;
  for (int k = 1; k < 5; ++k) index.append({1 + k * kStep, 100u * k});
  expectCheckpoints(index, {{1, 0}, {17, 100}, {33, 200}, {49, 300}, {65, 400}});
  // Rows outside the checkpoints still get an answer: row 0 falls to the first one, row 1000 to
  // the last.
  EXPECT_EQ(index.find(0), 0u);
  EXPECT_EQ(index.find(1000), 4u);
}

TEST(RowIndex, OffsetsBeyondFourGigabytesStartARun) {
  RowIndex index;
  // 5 * 2^32 does not fit in 32 bits, while the offset before it is 10 and the one after it is
  // only 7 more, so the large value has to survive next to small differences.
  const std::uint64_t far = std::uint64_t{5} << 32;
  index.append({17, 10});
  index.append({33, far});
  index.append({49, far + 7});
  expectCheckpoints(index, {{1, 0}, {17, 10}, {33, far}, {49, far + 7}});
}

TEST(RowIndex, SpliceReplacesCheckpointsAndMovesTheRest) {
  struct Case {
    const char* name;
    // Positions in the checkpoint list, not rows, with end excluded. Checkpoints in [first, end)
    // give way to the added ones, which are taken as they are; those from end on move by both
    // shifts. Deleting rows 18 to 40 drops position 2 (row 33) and turns row 49 at 300 into row 26
    // at 70.
    std::size_t first, end;
    std::vector<RowIndex::Checkpoint> added;
    int rowShift;
    std::int64_t byteShift;
    std::vector<std::pair<int, std::uint64_t>> want;
  };
  // Checkpoints at rows 1, 17, 33, 49, 65 and offsets 0, 100, ... 400.
  const Case cases[] = {
      {"rows inserted after row 20",
       2,
       2,
       {},
       5,
       50,
       {{1, 0}, {17, 100}, {38, 250}, {54, 350}, {70, 450}}},
      {"many rows inserted after row 20",
       2,
       2,
       {{33, 200}, {49, 300}},
       40,
       400,
       {{1, 0}, {17, 100}, {33, 200}, {49, 300}, {73, 600}, {89, 700}, {105, 800}}},
      {"rows 18 to 40 deleted", 2, 3, {}, -23, -230, {{1, 0}, {17, 100}, {26, 70}, {42, 170}}},
      {"the last rows deleted", 3, 5, {}, -30, -300, {{1, 0}, {17, 100}, {33, 200}}},
      {"rows inserted before row 1",
       1,
       1,
       {},
       2,
       20,
       {{1, 0}, {19, 120}, {35, 220}, {51, 320}, {67, 420}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RowIndex index;
    for (int k = 1; k < 5; ++k) index.append({1 + k * kStep, 100u * k});
    index.splice(c.first, c.end, c.added, c.rowShift, c.byteShift);
    expectCheckpoints(index, c.want);
  }
}

TEST(RowIndex, SplicesOneAfterAnother) {
  RowIndex index;
  for (int k = 1; k < 8; ++k) index.append({1 + k * kStep, 100u * k});
  // Position 6 is row 97 at 600, which becomes 98 at 610; row 113 becomes 114 at 710.
  index.splice(6, 6, {}, 1, 10);      // rows 97 on move down one
  // Positions after the removed one drop by one: old row 65 is now row 49 at position 3, and row
  // 81 is row 65 at position 4.
  index.splice(2, 3, {}, -16, -100);  // the checkpoint of row 33 goes
  // Row 65 at 400 becomes 68 at 430, and row 98, already shifted twice, becomes 101 at 640.
  index.splice(4, 4, {}, 3, 30);      // again in a moved run
  expectCheckpoints(index,
                    {{1, 0}, {17, 100}, {33, 200}, {49, 300}, {68, 430}, {85, 540}, {101, 640}});
}

}  // namespace
}  // namespace vorkal
