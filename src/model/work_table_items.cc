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

WorkTableWriter::WorkTableWriter(const std::string& path) : file_(path) {}

std::string quotedItem(std::string_view text) {
  std::string item;
  item.reserve(text.size() + 2);
  item.push_back('"');
  item.append(text);
  item.push_back('"');
  return item;
}

void WorkTableWriter::writeItem(std::string_view text) {
  file_.writeLine(quotedItem(text));
}

void WorkTableWriter::writeItemPair(std::string_view first, std::string_view second) {
  file_.writeLine(quotedItem(first) + "," + quotedItem(second));
}

void WorkTableWriter::writeRow(const Row& row) {
  for (const auto& cell : row) writeItem(cell);
}

void WorkTableWriter::writeEmptyRow(int columnCount) {
  for (int column = 0; column < columnCount; ++column) writeItem({});
}

}  // namespace vorkal
