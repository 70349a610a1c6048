#include "model/column_splice.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/byte_reader.h"
#include "platform/byte_scan.h"

namespace vorkal {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Cuts the item that starts at `p` as WorkTableReader reads it: `item` gets its bytes as
// written (quotes included, the blanks before it and its separator left out). Returns where
// the next item starts; null when the bytes up to `end` cannot tell yet and more follow
// (`final` false).
const char* cutItem(const char* p, const char* end, bool final, std::string_view& item) {
  while (p != end && isBlank(*p)) ++p;
  if (p == end) {
    item = {};
    return final ? end : nullptr;
  }
  if (*p == '"') {
    const auto* quote =
        static_cast<const char*>(std::memchr(p + 1, '"', static_cast<std::size_t>(end - p - 1)));
    if (quote == nullptr) {
      item = {p, static_cast<std::size_t>(end - p)};  // no closing quote: to the end
      return final ? end : nullptr;
    }
    item = {p, static_cast<std::size_t>(quote + 1 - p)};
    const char* s = quote + 1;
    while (s != end && isBlank(*s)) ++s;
    if (s == end) return final ? end : nullptr;
    if (*s == ',' || *s == '\n') return s + 1;
    if (*s != '\r') return s;  // the next item follows without a separator
    if (s + 1 == end) return final ? end : nullptr;
    return s[1] == '\n' ? s + 2 : s + 1;
  }
  const char* separator = findAnyOf(p, end, ',', '\n', '\r');
  item = {p, static_cast<std::size_t>(separator - p)};
  if (separator == end) return final ? end : nullptr;
  if (*separator != '\r') return separator + 1;
  if (separator + 1 == end) return final ? end : nullptr;
  return separator[1] == '\n' ? separator + 2 : separator + 1;
}

// The text of an item cut by cutItem, as the reader keeps it.
std::string_view itemText(std::string_view item) {
  if (!item.empty() && item.front() == '"') {
    item.remove_prefix(1);
    if (!item.empty() && item.back() == '"') item.remove_suffix(1);
  }
  return item.substr(0, kItemLimit);
}

// The items of a work table file, cut in a large buffer of its bytes.
class ItemScanner {
 public:
  explicit ItemScanner(const std::string& path) : bytes_(path) {}

  // True when no byte is left: no row starts.
  bool atEnd() {
    if (next_ == size_ && !ended_) fill();
    return next_ == size_;
  }
  // The next item as written; empty past the end. Valid until the next call.
  std::string_view next() {
    std::string_view item;
    for (;;) {
      const char* const begin = buffer_.get() + next_;
      const char* const after = cutItem(begin, buffer_.get() + size_, ended_, item);
      if (after != nullptr) {
        next_ = static_cast<std::size_t>(after - buffer_.get());
        return item;
      }
      fill();
    }
  }

 private:
  static constexpr std::size_t kChunk = std::size_t{1} << 20;

  // Moves the bytes not yet cut to the front and reads more after them.
  void fill() {
    const std::size_t rest = size_ - next_;
    if (rest == capacity_) {  // an item longer than the buffer: it grows
      auto larger = std::make_unique<char[]>(2 * capacity_);
      std::memcpy(larger.get(), buffer_.get() + next_, rest);
      buffer_ = std::move(larger);
      capacity_ *= 2;
    } else if (rest > 0) {
      std::memmove(buffer_.get(), buffer_.get() + next_, rest);
    }
    next_ = 0;
    size_ = rest;
    while (size_ < capacity_) {
      const std::string_view block = bytes_.block();
      if (block.empty()) {
        ended_ = true;
        return;
      }
      const std::size_t count = std::min(block.size(), capacity_ - size_);
      std::memcpy(buffer_.get() + size_, block.data(), count);
      bytes_.take(count);
      size_ += count;
    }
  }

  ByteReader bytes_;
  std::size_t capacity_ = kChunk;
  std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kChunk);
  std::size_t size_ = 0;
  std::size_t next_ = 0;
  bool ended_ = false;
};

// Writes an item cut by cutItem: an empty one as "", one that the end of the file cut
// short with its closing quote.
void writeCut(WorkTableWriter& out, std::string_view item) {
  if (item.empty()) {
    out.writeItem({});
  } else if (item.front() == '"' && (item.size() == 1 || item.back() != '"')) {
    out.writeItemAsIs(std::string(item) + '"');
  } else {
    out.writeItemAsIs(item);
  }
}

}  // namespace

SplicedRows spliceColumn(const std::string& source, int columnCount, const ColumnSplice& splice,
                         WorkTableWriter& out, bool calendar, Progress* progress, int rowCount) {
  SplicedRows result;
  // Sized once: a growing index would hold its old and new storage at once.
  const auto rows = static_cast<std::size_t>(std::max(rowCount, 0));
  result.index.reserve(rows / static_cast<std::size_t>(RowIndex::kStep) + 1);
  if (calendar) result.calendar.emplace();
  ItemScanner items(source);
  // The place of the splice among the items of a row, from 0.
  const int at = std::clamp(splice.column, 1, splice.insert ? columnCount + 1 : columnCount) - 1;
  while (!items.atEnd()) {
    ++result.rows;
    if (result.rows > 1 && (result.rows - 1) % RowIndex::kStep == 0) {
      result.index.append({result.rows, out.bytesWritten()});
    }
    const std::string_view added = result.rows == 1 ? splice.name : splice.filler;
    // The calendar takes each row's new first cell while its bytes are at hand.
    bool firstWritten = false;
    const auto wrote = [&](std::string_view text) {
      if (!firstWritten && result.calendar) result.calendar->add(text);
      firstWritten = true;
    };
    for (int column = 0; column < columnCount; ++column) {
      if (splice.insert && column == at) {
        out.writeItem(added);
        wrote(added);
      }
      const std::string_view item = items.next();
      if (!splice.insert && column == at) continue;
      writeCut(out, item);
      if (!firstWritten) wrote(itemText(item));
    }
    if (splice.insert && at == columnCount) out.writeItem(added);
    if (progress) progress->update(result.rows, rowCount);
  }
  return result;
}

}  // namespace vorkal
