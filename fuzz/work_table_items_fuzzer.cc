// Work table items: any bytes read as rows, and items that the writer writes read back
// whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "model/work_table.h"
#include "model/work_table_items.h"

namespace {

using namespace vorkal;

// Any bytes as a work table of `columnCount` columns: read in order, then row by row
// through the row index, then with rows replaced.
void readAnyBytes(const std::string& bytes, int columnCount) {
  fuzz::writeInputFile(WorkTable::kFile, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                       bytes.size());
  WorkTable table(columnCount);
  std::vector<Row> inOrder;
  Row row;
  for (table.seekRow(1); table.readNext(row);) inOrder.push_back(row);
  if (static_cast<int>(inOrder.size()) != table.rowCount()) std::abort();
  for (int number = table.rowCount(); number >= 1; --number) {
    if (!table.readRow(number, row) || row != inOrder[number - 1]) std::abort();
  }
  if (table.rowCount() >= 2) {
    const int before = table.rowCount();
    if (table.replaceRows(2, 1, std::vector<Row>{})) std::abort();
    if (table.rowCount() != before - 1) std::abort();
  }
}

// Items without a double quote and of at most the item limit, written as rows and read back.
void roundTrip(FuzzedDataProvider& input, int columnCount) {
  std::vector<std::string> items;
  while (input.remaining_bytes() > 0) {
    std::string item = input.ConsumeRandomLengthString(kItemLimit);
    std::erase(item, '"');
    items.push_back(item);
  }
  items.resize((items.size() + columnCount - 1) / columnCount * columnCount);
  WorkTableWriter writer("items.txt", columnCount);
  for (const auto& item : items) writer.writeItem(item);
  if (!writer.commit()) std::abort();
  WorkTableReader reader("items.txt");
  Row row;
  for (std::size_t first = 0; first < items.size(); first += columnCount) {
    if (!reader.readRow(row, columnCount)) std::abort();
    for (int column = 0; column < columnCount; ++column) {
      if (row[column] != items[first + column]) std::abort();
    }
  }
  if (!reader.atEnd()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshScratchDirectory();
  FuzzedDataProvider input(data, size);
  const int columnCount = input.ConsumeIntegralInRange(1, 6);
  if (input.ConsumeBool()) {
    roundTrip(input, columnCount);
  } else {
    readAnyBytes(input.ConsumeRemainingBytesAsString(), columnCount);
  }
  return 0;
}
