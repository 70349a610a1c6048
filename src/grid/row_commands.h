#pragma once

#include <string>

#include "grid/grid_mode.h"
#include "model/work_table.h"
#include "ui/session.h"

namespace vorkal {

/// How the browser goes on after a command.
enum class AfterCommand { goOn, endBrowser };

/// The grid's commands that move, copy and insert rows. Each one rewrites the work table
/// through its rewrite forms and refuses, with the calendar warning, whatever would move,
/// copy or disturb a calendar's marker row or date rows.
///
/// The commands whose warning waits for a key say how the browser goes on: a "9" pressed
/// there ends it.
class RowCommands {
 public:
  /// The commands change `mode` (the grid's) through the copy steps.
  RowCommands(Session& session, WorkTable& table, GridMode& mode)
      : s_(session), table_(table), mode_(mode) {}

  /// "q": exchanges the cursor row with the row above it.
  AfterCommand moveUp();
  /// "a": exchanges the cursor row with the row below it.
  AfterCommand moveDown();
  /// "=": inserts a copy of the cursor row directly below it.
  AfterCommand copyBelow();
  /// "*": inserts a copy of the cursor row as row 2, its first cell prefixed with the date
  /// and weekday of the calendar day it is filed under.
  AfterCommand copyToTop();
  /// "i": on a date row opens a free row under it; elsewhere starts the copy+insert steps
  /// (GridMode::copyRow).
  void openCopy();
  /// Enter in GridMode::copyRow: asks for the row to copy.
  AfterCommand chooseRowToCopy();
  /// Enter in GridMode::insertRow: asks for the row under which the copy goes, and inserts it.
  AfterCommand choosePlace();

  /// True once after a move: the next frame stars the cursor row.
  bool takeRowMark();

 private:
  /// Shows the calendar warning and waits for a key; returns the key.
  std::string warn(bool copyToTopVariant = false);
  /// Writes `row` as a new row after row `after`; false when the write failed.
  bool insertAfter(int after, const Row& row);
  /// Exchanges row `upper` and the row below it; false when the write failed.
  bool exchange(int upper);

  Session& s_;
  WorkTable& table_;
  GridMode& mode_;
  bool rowMark_ = false;
  int copiedRow_ = 0;  ///< the row chosen in the first copy step, for the second
};

/// What a key pressed at a command's wait means for the browser: "9" ends it; any other
/// key is dropped.
AfterCommand afterWait(const std::string& key);

}  // namespace vorkal
