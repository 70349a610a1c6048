#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/text.h"
#include "model/work_table_items.h"
#include "platform/byte_reader.h"
#include "platform/byte_scan.h"

namespace vorkal {

/// One field of a table file.
struct TableField {
  int line = 0;   ///< line number, from 1
  int field = 0;  ///< field number within its line, from 1
  /// The field's bytes, at most kItemLimit of them; valid until the reader's next call.
  std::string_view text;
  bool endsLine = false;  ///< true for the last field of its line
  bool quoted = false;    ///< the text holds a double quote
  bool cut = false;       ///< the field was longer than kItemLimit bytes and lost its end
};

/// Reads a table file (";"-separated fields, one row per line) field by field.
///
/// A line ends at CR LF, a lone CR or a lone LF; a line end after the last line adds no
/// line, so an empty file has no line at all, while an empty line gives one empty field
/// and a line ending in ";" gives an empty last field. There is no quoting: every ";"
/// separates.
///
/// The reader never holds a whole line: a field keeps at most kItemLimit bytes and the
/// rest of it is skipped. A longer field would otherwise either need memory in proportion
/// to the line, or be split into several cells and push every following cell of the table
/// into the wrong column; cutting it keeps the table's shape, and a line of many megabytes
/// or of tens of thousands of fields loads in bounded memory. The cut falls between two
/// characters of the table's code page (see characterCut). A UTF-8 byte-order mark at the
/// start of the file is skipped.
class TableFileReader {
 public:
  /// `codePage`: the code page of the file's text, 0 when its characters are single bytes.
  /// `bufferSize`: the bytes read from the file at a time (at least 3, the byte-order
  /// mark's); tests make it small to cut fields and line ends across the blocks.
  explicit TableFileReader(const std::string& path, int codePage = 0,
                           std::size_t bufferSize = ByteReader::kDefaultBuffer);
  /// True when the file was opened; a file that cannot be opened reads as empty.
  bool isOpen() const { return bytes_.isOpen(); }
  /// Reads the next field into `field`; false, with `field` unchanged, at the end of the
  /// file. The text is seen in the reader's buffer where it can be, and copied only when
  /// it lies across two of its blocks.
  bool next(TableField& field);
  /// Calls `visit(field)` for every field that follows, as next() would give them. Fields
  /// that lie whole in the buffer's block, with their separator, are cut in one loop over
  /// the block; only a field at a block's end goes through next().
  template <class Visit>
  void forEachField(Visit&& visit);
  /// The offset of the next byte: how far the reading has come.
  std::uint64_t position() const { return bytes_.position(); }

 private:
  int peek() { return bytes_.peek(); }
  int get() { return bytes_.get(); }
  /// Reads a field that the buffer's block does not hold whole into spill_; sets `cut` when
  /// it was longer than kItemLimit bytes.
  std::string_view readSpilledField(bool& cut);
  /// The start of a field of `length` bytes at `text` that an item keeps: all of it, or
  /// what fits in kItemLimit bytes (only those need to be at `text`).
  std::string_view kept(const char* text, std::uint64_t length) const {
    if (length <= kItemLimit) return {text, static_cast<std::size_t>(length)};
    return {text, characterCut({text, kItemLimit}, kItemLimit, codePage_)};
  }
  /// Takes the ";" or line end after a field; true for a ";".
  bool takeSeparator();

  ByteReader bytes_;
  int codePage_;
  std::string spill_;
  int line_ = 0;
  int field_ = 0;
  bool insideLine_ = false;  ///< a ";" was read, so the line has another field
};

template <class Visit>
void TableFileReader::forEachField(Visit&& visit) {
  TableField field;
  for (;;) {
    const std::string_view block = bytes_.block();
    const char* p = block.data();
    const char* const end = p + block.size();
    // A field is cut here when its separator and the byte after it are in the block, so a
    // line end of CR LF is never split and the next field is known to exist.
    for (;;) {
      // Quotes are found on the way to the separator: the work table changes them.
      const char* stop = findAnyOf(p, end, ';', '\r', '\n', '"');
      const char* const firstQuote = stop;
      while (stop != end && *stop == '"') stop = findAnyOf(stop + 1, end, ';', '\r', '\n', '"');
      if (end - stop < 2) break;
      field.quoted = firstQuote != stop && firstQuote - p < static_cast<std::ptrdiff_t>(kItemLimit);
      if (!insideLine_) {
        ++line_;
        field_ = 0;
      }
      field.line = line_;
      field.field = ++field_;
      const auto length = static_cast<std::size_t>(stop - p);
      field.text = kept(p, length);
      field.cut = length > kItemLimit;
      insideLine_ = *stop == ';';
      field.endsLine = !insideLine_;
      p = stop + 1;
      if (*stop == '\r' && *p == '\n') ++p;
      visit(static_cast<const TableField&>(field));
    }
    bytes_.take(static_cast<std::size_t>(p - block.data()));
    if (!next(field)) return;
    visit(static_cast<const TableField&>(field));
  }
}

}  // namespace vorkal
