#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_block.h"
#include "platform/byte_reader.h"
#include "platform/files.h"

namespace vorkal {

/// The longest item the reader keeps, in bytes.
inline constexpr std::size_t kItemLimit = 4096;
/// Formatted output (items, table lines, page rows) goes to its file in blocks of this many
/// bytes.
inline constexpr std::size_t kFlushAt = 1 << 18;

/// The longest item of a work table converted to UTF-8: a character of any code page the
/// program converts takes at most three times its bytes in UTF-8, so an item of kItemLimit
/// bytes comes out of the conversion at most this long.
inline constexpr std::size_t kUtf8ItemLimit = 3 * kItemLimit;

/// How many empty rows of `columnCount` cells fit in `freeBytes` beside a new version of a
/// work table of `tableBytes` (a rewrite writes the whole table anew): an empty item takes
/// its two quotes and a line end.
inline std::uint64_t emptyRowsThatFit(std::uint64_t freeBytes, std::uint64_t tableBytes,
                                      int columnCount) {
  const std::uint64_t rowBytes = 4 * static_cast<std::uint64_t>(columnCount > 0 ? columnCount : 1);
  return freeBytes > tableBytes ? (freeBytes - tableBytes) / rowBytes : 0;
}

/// The cells of one table row; index 0 holds column 1.
using Row = std::vector<std::string>;

/// Reads a work table: a sequence of items, each a cell's text in double quotes, separated
/// by a line end or a comma; a row is `columnCount` consecutive items.
///
/// An item: spaces and tabs before it are skipped; a quoted item runs to the next double
/// quote, after which spaces, tabs and one comma or one line end are skipped; an item
/// without a quote runs to the next comma or line end, which it uses up. Past the end of
/// the file items are empty. An item keeps at most `itemLimit` bytes; the rest of a longer
/// item is skipped, so that the following cells stay in their columns.
class WorkTableReader {
 public:
  /// Reads the work table at `path`; kUtf8ItemLimit for one converted to UTF-8.
  explicit WorkTableReader(const std::string& path, std::size_t itemLimit = kItemLimit);
  /// True when the file was opened; a file that cannot be opened reads as empty.
  bool isOpen() const { return bytes_.isOpen(); }
  /// True when no byte is left.
  bool atEnd();
  /// The next item; empty past the end.
  std::string readItem();
  /// The next item into `item`, whose memory is reused; empty past the end.
  void readItem(std::string& item) {
    item.clear();
    readItemInto(&item);
  }
  /// Skips the next item.
  void skipItem() { readItemInto(nullptr); }
  /// Reads the next `columnCount` items into `row` (resized to `columnCount`). Returns false,
  /// leaving `row` unchanged, when the file has ended before the row; a row cut short by
  /// the end of the file is completed with empty cells.
  bool readRow(Row& row, int columnCount);
  /// Appends the next `columnCount` items to `out`, `between` between them: a row as one
  /// line of text without a copy of each cell. False, appending nothing, at the end of the
  /// file.
  bool appendRow(std::string& out, int columnCount, char between);
  /// Skips the next row without keeping its cells. Returns false at the end of the file.
  bool skipRow(int columnCount);
  /// The byte offset of the next item, for seeking back to it.
  std::uint64_t position() const { return bytes_.position(); }
  /// Goes to a byte offset that position() returned.
  void seek(std::uint64_t offset) { bytes_.seek(offset); }
  /// Goes back to the start of the file.
  void rewind() { seek(0); }

 private:
  /// Reads the next item in one step when it stands as the program writes it, whole in the
  /// buffer: a quote, its text, a quote and a line end or a comma (no blanks around). False,
  /// reading nothing, for any other item, which the general scan reads.
  bool readWrittenItemInto(std::string* item);
  int peek() { return bytes_.peek(); }
  int get() { return bytes_.get(); }
  void readItemInto(std::string* item);
  void skipBlanks();

  ByteReader bytes_;
  std::size_t itemLimit_;
};

/// Writes a work table file of rows of `columnCount` items, whole or not at all (see
/// AtomicFileWriter). A row of another size, or items that do not fill their last row, make
/// the file fail instead of shifting every later cell into another column; an item longer
/// than kItemLimit makes it fail instead of being read back cut.
class WorkTableWriter {
 public:
  /// `durability` says whether commit() waits for the disk; `reuse`, a file that goes anyway,
  /// whose bytes it may write over (see AtomicFileWriter).
  WorkTableWriter(const std::string& path, int columnCount,
                  Durability durability = Durability::onDisk, const std::string& reuse = {});

  /// Writes one item on a line of its own. Inline: loading and every rewrite write millions.
  void writeItem(std::string_view text) {
    ++itemsWritten_;
    if (!fits(text)) return;
    char* const end = putItem(pending_.end(), text);
    end[0] = '\r';
    end[1] = '\n';
    pending_.endAt(end + 2);
    if (pending_.size() >= kFlushAt) flush();
  }
  /// Writes an item as another work table holds it (`item` in its quotes, if it has them) on
  /// a line of its own, without a look at its text: what reads it reads the same item.
  void writeItemAsIs(std::string_view item) {
    ++itemsWritten_;
    if (item.size() > kItemLimit + 2) return writeLongItemAsIs(item);
    pending_.put(item);
    char* const end = pending_.end();
    end[0] = '\r';
    end[1] = '\n';
    pending_.endAt(end + 2);
    if (pending_.size() >= kFlushAt) flush();
  }
  /// Writes two items on one line, separated by a comma (the calendar's date rows).
  void writeItemPair(std::string_view first, std::string_view second);
  /// Writes a row, every item on a line of its own.
  void writeRow(const Row& row);
  /// Writes a row of `columnCount` empty items.
  void writeEmptyRow() { writeEmptyItems(columnCount_); }
  /// Writes `count` empty items, each on a line of its own.
  void writeEmptyItems(int count);
  /// Copies whole rows of another work table file: its bytes from `from` to `to`.
  void copyRows(const std::string& source, std::uint64_t from, std::uint64_t to);
  /// Rows completed so far (copied rows are not counted).
  std::int64_t rowsWritten() const { return itemsWritten_ / columnCount_; }
  /// Bytes written so far.
  std::uint64_t bytesWritten() const { return bytesWritten_ + pending_.size(); }
  int columnCount() const { return columnCount_; }
  /// True after a failure; what is written from then on is dropped.
  bool failed() const { return failure().has_value(); }
  /// Finishes the file; false, with the reason in failure(), when it could not be written.
  bool commit();
  const std::optional<Failure>& failure() const { return failure_ ? failure_ : file_.failure(); }

 private:
  /// Items are formatted into one large block, written out when it holds kFlushAt bytes.
  /// The block has room for that and one line more, of two items at most: no piece of it
  /// is checked for room.
  static constexpr std::size_t kBlockCapacity = kFlushAt + 2 * kItemLimit + 16;
  /// An item of at most kItemLimit bytes, between double quotes; the end of what it wrote.
  static char* putItem(char* out, std::string_view text) {
    *out++ = '"';
    if (!text.empty()) std::memcpy(out, text.data(), text.size());  // {} has no data
    out += text.size();
    *out++ = '"';
    return out;
  }
  /// False, failing the writer, for an item longer than kItemLimit bytes.
  bool fits(std::string_view text) {
    if (text.size() <= kItemLimit) return true;
    refuseLongItem(text);
    return false;
  }
  void flush();
  void writeLongItemAsIs(std::string_view item);
  void refuseLongItem(std::string_view text);

  AtomicFileWriter file_;
  int columnCount_;
  std::int64_t itemsWritten_ = 0;
  std::uint64_t bytesWritten_ = 0;
  std::optional<Failure> failure_;
  ByteBlock pending_{kBlockCapacity};  ///< formatted bytes not yet handed to file_
};

/// The text of an item as the writers write it: the text in double quotes.
std::string quotedItem(std::string_view text);

}  // namespace vorkal
