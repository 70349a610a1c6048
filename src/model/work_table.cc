#include "model/work_table.h"

#include <algorithm>

namespace vorkal {

WorkTableRows::WorkTableRows(const std::string& path, int columnCount)
    : path_(path), columnCount_(columnCount) {
  reload();
}

void WorkTableRows::reload() {
  reader_ = std::make_unique<WorkTableReader>(path_);
  checkpoints_.clear();
  rowCount_ = 0;
  firstRow_.clear();
  for (;;) {
    if (rowCount_ % kRowsPerCheckpoint == 0) checkpoints_.push_back(reader_->position());
    const bool more =
        rowCount_ == 0 ? reader_->readRow(firstRow_, columnCount_) : reader_->skipRow(columnCount_);
    if (!more) break;
    ++rowCount_;
  }
  reader_->rewind();
}

void WorkTableRows::seekRow(int row) {
  const int index = row < 1 ? 0 : (row - 1) / kRowsPerCheckpoint;
  const int checkpoint = std::min(index, static_cast<int>(checkpoints_.size()) - 1);
  reader_->seek(checkpoints_[static_cast<std::size_t>(checkpoint)]);
  for (int skipped = checkpoint * kRowsPerCheckpoint + 1; skipped < row; ++skipped) {
    if (!reader_->skipRow(columnCount_)) break;
  }
}

bool WorkTableRows::readRow(Row& row) {
  return reader_->readRow(row, columnCount_);
}

}  // namespace vorkal
