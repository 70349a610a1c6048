/*
 * Keeps checkpoints as runs over one flat array of four-byte offsets. A lookup binary-searches the
 * runs, then computes the place within the run found. A splice first cuts the runs at both ends of
 * the replaced range, so that each run can be kept, dropped or moved whole. Moving a run changes
 * its first index, row and base, while its entries in the offset array keep their values.
 */
#include "model/row_index.h"

#include <algorithm>
#include <limits>

namespace vorkal {

void RowIndex::reset() {
  // New vectors: the storage of a large index is given back, not kept for the next.
  runs_ = std::vector<Run>(1, Run{0, 1, 0});
  lows_ = std::vector<std::uint32_t>(1, 0);
}

void RowIndex::appendTo(std::vector<Run>& runs, std::vector<std::uint32_t>& lows, std::size_t index,
                        Checkpoint checkpoint) {
  if (!runs.empty()) {
    const Run& last = runs.back();
    // In a run that starts at index 2 with row 33, index 5 must be row 33 + 3 * 16 = 81 to join
    // it. Another row, or an offset 4 GiB or more past the base, starts a new run.
    const auto rowInRun = static_cast<std::int64_t>(index - last.first) * kStep;
    // Bases moved back by a change may lie "below zero": offsets are counted modulo 2^64.
    if (checkpoint.row == last.row + rowInRun &&
        checkpoint.offset - last.base <= std::numeric_limits<std::uint32_t>::max()) {
      lows.push_back(static_cast<std::uint32_t>(checkpoint.offset - last.base));
      return;
    }
  }
  runs.push_back({index, checkpoint.row, checkpoint.offset});
  lows.push_back(0);
}

void RowIndex::append(Checkpoint checkpoint) {
  appendTo(runs_, lows_, lows_.size(), checkpoint);
}

std::size_t RowIndex::runOf(std::size_t index) const {
  const auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                      [](std::size_t i, const Run& run) { return i < run.first; });
  return static_cast<std::size_t>(after - runs_.begin()) - 1;
}

RowIndex::Checkpoint RowIndex::at(std::size_t index) const {
  const Run& run = runs_[runOf(index)];
  return {run.row + static_cast<int>(index - run.first) * kStep, run.base + lows_[index]};
}

std::size_t RowIndex::find(int row) const {
  auto after = std::upper_bound(runs_.begin(), runs_.end(), row,
                                [](int r, const Run& run) { return r < run.row; });
  if (after == runs_.begin()) return 0;
  const Run& run = *(after - 1);
  const std::size_t end = after == runs_.end() ? lows_.size() : after->first;
  // Row 40 in a run from row 1 gives 39 / 16 = 2, the checkpoint of row 33. The minimum keeps a
  // row far beyond the run's last checkpoint at that one.
  return std::min(run.first + static_cast<std::size_t>((row - run.row) / kStep), end - 1);
}

void RowIndex::splitAt(std::size_t index) {
  if (index >= lows_.size()) return;
  const std::size_t run = runOf(index);
  if (runs_[run].first == index) return;
  const Checkpoint checkpoint = at(index);
  // The new run takes over the old base, not its own offset, so the values in lows_ stay right.
  runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run) + 1,
               {index, checkpoint.row, runs_[run].base});
}

void RowIndex::splice(std::size_t first, std::size_t end, const std::vector<Checkpoint>& added,
                      int rowShift, std::int64_t byteShift) {
  splitAt(end);
  splitAt(first);
  std::vector<Run> runs;
  for (const Run& run : runs_) {
    if (run.first < first) runs.push_back(run);
  }
  std::vector<std::uint32_t> lows;
  for (std::size_t i = 0; i < added.size(); ++i) appendTo(runs, lows, first + i, added[i]);
  // Three checkpoints in place of [3, 5) give 3 - 2 = 1: the run that started at 5 now starts at
  // 6. Fewer added than replaced gives a negative shift, hence the signed type.
  const std::int64_t indexShift =
      static_cast<std::int64_t>(added.size()) - static_cast<std::int64_t>(end - first);
  for (const Run& run : runs_) {
    if (run.first < end) continue;
    runs.push_back({static_cast<std::size_t>(static_cast<std::int64_t>(run.first) + indexShift),
                    run.row + rowShift,
                    static_cast<std::uint64_t>(static_cast<std::int64_t>(run.base) + byteShift)});
  }
  runs_ = std::move(runs);
  const auto at = lows_.begin() + static_cast<std::ptrdiff_t>(first);
  lows_.erase(at, lows_.begin() + static_cast<std::ptrdiff_t>(end));
  lows_.insert(lows_.begin() + static_cast<std::ptrdiff_t>(first), lows.begin(), lows.end());
}

}  // namespace vorkal
