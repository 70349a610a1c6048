// A table file of any bytes: read field by field, then loaded as the work table. Every
// field reaches its cell whole (up to the item limit), quotes turned into apostrophes.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "model/table_file.h"
#include "model/table_loading.h"
#include "model/work_table.h"

namespace {

using namespace vorkal;

std::vector<std::string> readFields(const std::string& path) {
  std::vector<std::string> fields;
  TableFileReader reader(path);
  TableField field;
  int line = 0;
  while (reader.next(field)) {
    if (field.text.size() > kItemLimit || field.line < line || field.field < 1) std::abort();
    line = field.line;
    std::string text(field.text);
    std::replace(text.begin(), text.end(), '"', '\'');
    fields.push_back(std::move(text));
  }
  return fields;
}

std::vector<std::string> workTableCells(int columnCount) {
  std::vector<std::string> cells;
  WorkTable table(columnCount);
  Row row;
  for (table.seekRow(1); table.readNext(row);) {
    if (static_cast<int>(row.size()) != columnCount) std::abort();
    cells.insert(cells.end(), row.begin(), row.end());
  }
  return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshScratchDirectory();
  fuzz::writeInputFile("t.csv", data, size);
  const std::vector<std::string> fields = readFields("t.csv");
  const LoadResult loaded = LoadTableFile("t.csv");
  if (loaded.failure) std::abort();
  if (loaded.columnCount == 0) return 0;
  const std::vector<std::string> cells = workTableCells(loaded.columnCount);
  // The fields in file order, the last row completed with empty cells.
  if (cells.size() < fields.size() ||
      cells.size() - fields.size() >= std::size_t(loaded.columnCount))
    std::abort();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] != (i < fields.size() ? fields[i] : std::string())) std::abort();
  }
  return 0;
}
