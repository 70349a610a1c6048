#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorkal {

/// What a text typed or edited by the user, or read from a table file, may not hold as a
/// cell, and what takes its place. Every way into a cell goes through cellText or
/// cleanCellTextInPlace with its rule; the defaults are the rule of the cell editor and the
/// column names of the table structure menu.
struct CellTextRule {
  /// ";" becomes ",": a table file separates its cells by ";".
  bool semicolons = true;
  /// A double quote becomes "'": the work table ends its items with double quotes. The
  /// header of a new table keeps them: its table file is loaded, which turns them.
  bool quotes = true;
  /// An empty text becomes one blank: a new table's column name that is never empty.
  bool emptyAsBlank = false;
};

/// `text` made fit for a cell by `rule`.
std::string cellText(std::string_view text, CellTextRule rule = {});

/// cellText on `size` bytes at `text`, in place: the loading's form, which writes the bytes
/// into its output blocks first. `rule.emptyAsBlank` cannot apply here and is ignored.
void cleanCellTextInPlace(char* text, std::size_t size, CellTextRule rule = {});

}  // namespace vorkal
