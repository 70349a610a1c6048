#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorkal {

/// Where rows of a work table start: checkpoints (a row and the byte offset of its first
/// item), about one every kStep rows, in ascending order; the first is row 1 at offset 0.
///
/// Checkpoints come in runs whose rows lie kStep apart, so a run keeps only its first row
/// and, for each checkpoint, four bytes of offset from the run's base: ten million rows take
/// 2.5 MB. A change of rows splices the checkpoints it touched and moves the runs after it
/// by the rows and bytes it added, without touching their checkpoints one by one.
class RowIndex {
 public:
  static constexpr int kStep = 16;

  struct Checkpoint {
    int row;               ///< the row that starts at `offset`
    std::uint64_t offset;  ///< byte offset of the row's first item
  };

  RowIndex() { reset(); }

  /// Only row 1 at offset 0.
  void reset();
  /// Makes room for `checkpoints` checkpoints in all, so that appending them moves none.
  void reserve(std::size_t checkpoints) { lows_.reserve(checkpoints); }
  /// Adds a checkpoint after the last one (its row and offset larger than the last's).
  void append(Checkpoint checkpoint);

  std::size_t size() const { return lows_.size(); }
  Checkpoint at(std::size_t index) const;
  /// The index of the last checkpoint at or before `row`; 0 for a row before the first.
  std::size_t find(int row) const;

  /// Replaces checkpoints [first, end) with `added`, and moves the ones from `end` on by
  /// `rowShift` rows and `byteShift` bytes. `added` lie between the checkpoint before
  /// `first` and the moved ones.
  void splice(std::size_t first, std::size_t end, const std::vector<Checkpoint>& added,
              int rowShift, std::int64_t byteShift);

 private:
  struct Run {
    std::size_t first;   ///< index of its first checkpoint
    int row;             ///< the row of its first checkpoint
    std::uint64_t base;  ///< offsets of its checkpoints are counted from here
  };

  /// The run holding checkpoint `index`.
  std::size_t runOf(std::size_t index) const;
  /// Starts a run at checkpoint `index` unless one starts there.
  void splitAt(std::size_t index);
  static void appendTo(std::vector<Run>& runs, std::vector<std::uint32_t>& lows, std::size_t index,
                       Checkpoint checkpoint);

  std::vector<Run> runs_;  ///< ascending; never empty while there are checkpoints
  std::vector<std::uint32_t> lows_;
};

}  // namespace vorkal
