/*
 * Reads the items of a work table file into cells and writes cells back as items. Nothing in the
 * file marks a row, so a row is simply the next `columnCount` items, and its cells stay in their
 * columns only while each item uses up its own separator. An item is first tried in one step and
 * otherwise scanned block by block. Written items gather in pending_ and reach file_ in blocks;
 * the first failure is remembered, and commit(), called last, then refuses the file.
 */
#include "model/work_table_items.h"

#include "platform/byte_scan.h"

namespace vorkal {

WorkTableReader::WorkTableReader(const std::string& path, std::size_t itemLimit)
    : bytes_(path, ByteReader::kDefaultBuffer, ByteReader::Owner::program), itemLimit_(itemLimit) {}

bool WorkTableReader::atEnd() {
  return peek() == EOF;
}

namespace {

// Appends to `item` (null when the item is skipped), whose bytes from `start` on are the
// item's, as much of `bytes` as `limit` leaves room for.
void keep(std::string* item, std::size_t start, std::string_view bytes, std::size_t limit) {
  // The limit counts from `start`, not from the front of the string, because appendRow() collects
  // a whole row in one string. With `start` 10, a size of 4100 and a limit of 4096, 4090 bytes are
  // kept and 6 more fit.
  if (!item || item->size() - start >= limit) return;
  item->append(bytes.substr(0, limit - (item->size() - start)));
}

}  // namespace

void WorkTableReader::skipBlanks() {
  for (std::string_view block = bytes_.block(); !block.empty(); block = bytes_.block()) {
    std::size_t blanks = 0;
    while (blanks < block.size() && (block[blanks] == ' ' || block[blanks] == '\t')) ++blanks;
    bytes_.take(blanks);
    // A byte that is no blank ends the skipping; a block of blanks alone leads on to the next
    // block.
    if (blanks < block.size()) return;
  }
}

void WorkTableReader::readItemInto(std::string* item) {
  if (readWrittenItemInto(item)) return;
  const std::size_t start = item ? item->size() : 0;
  // The item is scanned a buffer block at a time: the quote or separator that ends it is
  // found with memchr or a tight loop, and its bytes are appended in one piece.
  skipBlanks();
  if (peek() == '"') {
    get();
    // Without a closing quote the item runs to the end of the file. Bytes beyond the limit are
    // still taken, though not kept.
    for (std::string_view block = bytes_.block(); !block.empty(); block = bytes_.block()) {
      const char* const end = block.data() + block.size();
      const char* const quote = findByte(block.data(), end, '"');
      const auto length = static_cast<std::size_t>(quote - block.data());
      keep(item, start, block.substr(0, length), itemLimit_);
      bytes_.take(quote != end ? length + 1 : length);
      if (quote != end) break;
    }
    skipBlanks();
    const int c = peek();
    // One separator at most is used up, with "\r\n" counting as one. Any other byte stays unread
    // and begins the next item.
    if (c == ',' || c == '\n') {
      get();
    } else if (c == '\r') {
      get();
      if (peek() == '\n') get();
    }
    return;
  }
  for (std::string_view block = bytes_.block(); !block.empty(); block = bytes_.block()) {
    const auto length = static_cast<std::size_t>(
        findAnyOf(block.data(), block.data() + block.size(), ',', '\n', '\r') - block.data());
    keep(item, start, block.substr(0, length), itemLimit_);
    bytes_.take(length);
    // A stop inside the block is the separator, left for the get() below; otherwise the item goes
    // on in the next block.
    if (length < block.size()) break;
  }
  if (get() == '\r' && peek() == '\n') get();
}

bool WorkTableReader::readWrittenItemInto(std::string* item) {
  const std::string_view block = bytes_.block();
  // Four bytes are the least this path can take: two quotes and the two bytes after them.
  if (block.size() < 4 || block[0] != '"') return false;
  const char* const end = block.data() + block.size();
  // findByte gives `end` when there is no quote, so the distance test below also turns away an
  // item that runs past the block.
  const char* const quote = findByte(block.data() + 1, end, '"');
  // The closing quote and the two bytes after it, which tell the separator, are in the block.
  if (end - quote < 3) return false;
  std::size_t separator = 0;
  if (quote[1] == '\r' && quote[2] == '\n') {
    separator = 2;
  } else if (quote[1] == '\n' || quote[1] == ',') {
    separator = 1;
  } else {
    return false;
  }
  // For "ab" in quotes before "\r\n", `quote` is at index 3, so the length is 2 and 2 + 2 + 2 = 6
  // bytes are taken.
  const auto length = static_cast<std::size_t>(quote - block.data()) - 1;
  keep(item, item ? item->size() : 0, block.substr(1, length), itemLimit_);
  bytes_.take(length + 2 + separator);
  return true;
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
    // readItemInto() appends, so the text of the previous row has to go first; the cell's memory
    // can be reused.
    cell.clear();
    readItemInto(&cell);
  }
  return true;
}

bool WorkTableReader::appendRow(std::string& out, int columnCount, char between) {
  if (columnCount <= 0 || atEnd()) return false;
  for (int column = 0; column < columnCount; ++column) {
    if (column > 0) out.push_back(between);
    readItemInto(&out);
  }
  return true;
}

bool WorkTableReader::skipRow(int columnCount) {
  if (columnCount <= 0 || atEnd()) return false;
  for (int column = 0; column < columnCount; ++column) readItemInto(nullptr);
  return true;
}

// At least one column is assumed, since rowsWritten() and commit() divide by the count.
WorkTableWriter::WorkTableWriter(const std::string& path, int columnCount, Durability durability,
                                 const std::string& reuse)
    : file_(path, durability, reuse), columnCount_(columnCount < 1 ? 1 : columnCount) {}

std::string quotedItem(std::string_view text) {
  std::string item;
  item.reserve(text.size() + 2);
  item.push_back('"');
  item.append(text);
  item.push_back('"');
  return item;
}

void WorkTableWriter::flush() {
  // The count moves from pending_ to bytesWritten_, so bytesWritten() gives the same sum before
  // and after.
  bytesWritten_ += pending_.size();
  file_.write(pending_.view());
  pending_.clear();
}

void WorkTableWriter::writeLongItemAsIs(std::string_view item) {
  // Longer than the block keeps room for: it goes to the file in one piece.
  flush();
  // These bytes bypass pending_ and are counted here; the line end is counted by the next flush.
  bytesWritten_ += item.size();
  file_.write(item);
  pending_.put("\r\n");
}

void WorkTableWriter::refuseLongItem(std::string_view text) {
  // The reader keeps kItemLimit bytes of an item; a longer one would come back cut.
  if (text.size() > kItemLimit && !failure_) {
    failure_ = otherFailure("a cell of " + std::to_string(text.size()) + " bytes, more than the " +
                            std::to_string(kItemLimit) + " a cell holds");
  }
}

void WorkTableWriter::writeItemPair(std::string_view first, std::string_view second) {
  // Both items count even when one is too long. Neither is then written, and the failure set by
  // fits() stops the commit.
  itemsWritten_ += 2;
  if (!fits(first) || !fits(second)) return;
  char* end = putItem(pending_.end(), first);
  *end++ = ',';
  end = putItem(end, second);
  end[0] = '\r';
  end[1] = '\n';
  pending_.endAt(end + 2);
  if (pending_.size() >= kFlushAt) flush();
}

void WorkTableWriter::writeRow(const Row& row) {
  if (static_cast<int>(row.size()) != columnCount_ && !failure_) {
    failure_ = otherFailure("a row of " + std::to_string(row.size()) + " cells in a table of " +
                            std::to_string(columnCount_) + " columns");
  }
  for (const auto& cell : row) writeItem(cell);
}

void WorkTableWriter::writeEmptyItems(int count) {
  for (int item = 0; item < count; ++item) writeItem({});
}

void WorkTableWriter::copyRows(const std::string& source, std::uint64_t from, std::uint64_t to) {
  if (to <= from) return;
  // Items still pending belong before the copied rows, so they go to the file first.
  flush();
  auto failure = appendFileRange(file_, source, from, to - from);
  if (failure && !failure_) failure_ = std::move(failure);
  // itemsWritten_ stays as it is, so commit() cannot notice a range that cuts a row: the caller
  // must pass whole rows.
  bytesWritten_ += to - from;
}

bool WorkTableWriter::commit() {
  // With 3 columns and 7 items the remainder is 1, and the file fails with 1 of 3 cells in its
  // last row.
  if (!failure_ && itemsWritten_ % columnCount_ != 0) {
    failure_ = otherFailure("the last row has " + std::to_string(itemsWritten_ % columnCount_) +
                            " of " + std::to_string(columnCount_) + " cells");
  }
  if (failure_) return false;  // the writer's destructor removes the temporary file
  flush();
  return file_.commit();
}

}  // namespace vorkal
