#pragma once

#include <string>

#include "core/session.h"
#include "model/work_table.h"

namespace vorkal {

/// The grid's commands that move, copy and insert rows. Each one rewrites the work table
/// through its rewrite forms and refuses, with the calendar warning, whatever would move,
/// copy or disturb a calendar's marker row or date rows.
///
/// The commands whose warning wait keeps its key return that key when it is "9", so that
/// the browser ends; they return an empty text otherwise.
class RowCommands {
 public:
  RowCommands(Session& session, WorkTable& table) : s_(session), table_(table) {}

  /// "q": exchanges the cursor row with the row above it.
  std::string moveUp();
  /// "a": exchanges the cursor row with the row below it.
  std::string moveDown();
  /// "=": inserts a copy of the cursor row directly below it.
  std::string copyBelow();
  /// "*": inserts a copy of the cursor row as row 2, its first cell prefixed with the date
  /// and weekday of the calendar day it is filed under.
  std::string copyToTop();
  /// "i": on a date row opens a free row under it; elsewhere starts the copy+insert steps
  /// ("i copy row" in `editMode`).
  void openCopy();
  /// Enter in "i copy row": asks for the row to copy.
  std::string chooseRowToCopy();
  /// Enter in "i insert row": asks for the row under which the copy goes, and inserts it.
  std::string choosePlace();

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
  bool rowMark_ = false;
  int copiedRow_ = 0;  ///< the row chosen in the first copy step, for the second
};

/// The key a wait keeps for the browser: "9" ends it; any other key is dropped.
std::string keptKey(const std::string& key);

}  // namespace vorkal
