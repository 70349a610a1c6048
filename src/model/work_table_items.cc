#include "model/work_table_items.h"

namespace vorkal {

WorkTableReader::WorkTableReader(const std::string& path) : bytes_(path) {}

bool WorkTableReader::atEnd() {
  return peek() == EOF;
}

void WorkTableReader::readItemInto(std::string* item) {
  // `item` is null when the item is skipped.
  auto keep = [&](int c) {
    if (item && item->size() < kItemLimit) item->push_back(static_cast<char>(c));
  };
  int c = peek();
  while (c == ' ' || c == '\t') {
    get();
    c = peek();
  }
  if (c == '"') {
    get();
    for (c = get(); c != EOF && c != '"'; c = get()) keep(c);
    for (c = peek(); c == ' ' || c == '\t'; c = peek()) get();
    if (c == ',' || c == '\n') {
      get();
    } else if (c == '\r') {
      get();
      if (peek() == '\n') get();
    }
    return;
  }
  for (c = get(); c != EOF && c != ',' && c != '\n' && c != '\r'; c = get()) keep(c);
  if (c == '\r' && peek() == '\n') get();
}

std::string WorkTableReader::readItem() {
  std::string item;
  readItemInto(&item);
  return item;
}

bool WorkTableReader::readRow(Row& row, int columnCount) {
  if (columnCount <= 0 || atEnd()) return false;
  row.resize(static_cast<std::size_t>(columnCount));
  for (auto& cell : row) {
    cell.clear();
    readItemInto(&cell);
  }
  return true;
}

bool WorkTableReader::skipRow(int columnCount) {
  if (columnCount <= 0 || atEnd()) return false;
  for (int column = 0; column < columnCount; ++column) readItemInto(nullptr);
  return true;
}

WorkTableWriter::WorkTableWriter(const std::string& path, int columnCount)
    : file_(path), columnCount_(columnCount < 1 ? 1 : columnCount) {}

std::string quotedItem(std::string_view text) {
  std::string item;
  item.reserve(text.size() + 2);
  item.push_back('"');
  item.append(text);
  item.push_back('"');
  return item;
}

void WorkTableWriter::writeLine(std::string_view line) {
  file_.writeLine(line);
  bytesWritten_ += line.size() + 2;
}

void WorkTableWriter::writeItem(std::string_view text) {
  refuseLongItem(text);
  writeLine(quotedItem(text));
  ++itemsWritten_;
}

void WorkTableWriter::refuseLongItem(std::string_view text) {
  // The reader keeps kItemLimit bytes of an item; a longer one would come back cut.
  if (text.size() > kItemLimit && error_.empty()) {
    error_ = "a cell of " + std::to_string(text.size()) + " bytes, more than the " +
             std::to_string(kItemLimit) + " a cell holds";
  }
}

void WorkTableWriter::writeItemPair(std::string_view first, std::string_view second) {
  refuseLongItem(first);
  refuseLongItem(second);
  writeLine(quotedItem(first) + "," + quotedItem(second));
  itemsWritten_ += 2;
}

void WorkTableWriter::writeRow(const Row& row) {
  if (static_cast<int>(row.size()) != columnCount_ && error_.empty()) {
    error_ = "a row of " + std::to_string(row.size()) + " cells in a table of " +
             std::to_string(columnCount_) + " columns";
  }
  for (const auto& cell : row) writeItem(cell);
}

void WorkTableWriter::writeEmptyItems(int count) {
  for (int item = 0; item < count; ++item) writeItem({});
}

void WorkTableWriter::copyRows(const std::string& source, std::uint64_t from, std::uint64_t to) {
  if (to <= from) return;
  const std::string failure = appendFileRange(file_, source, from, to - from);
  if (!failure.empty() && error_.empty()) error_ = failure;
  bytesWritten_ += to - from;
}

bool WorkTableWriter::commit() {
  if (error_.empty() && itemsWritten_ % columnCount_ != 0) {
    error_ = "the last row has " + std::to_string(itemsWritten_ % columnCount_) + " of " +
             std::to_string(columnCount_) + " cells";
  }
  if (!error_.empty()) return false;  // the writer's destructor removes the temporary file
  return file_.commit();
}

}  // namespace vorkal
