#include "model/table_file.h"

#include <algorithm>

#include "model/work_table_items.h"
#include "platform/byte_scan.h"

namespace vorkal {

TableFileReader::TableFileReader(const std::string& path) : bytes_(path) {}

bool TableFileReader::next(TableField& field) {
  if (!insideLine_) {
    if (peek() == EOF) return false;
    ++line_;
    field_ = 0;
  }
  ++field_;
  field.line = line_;
  field.field = field_;
  field.text.clear();
  // The field is scanned a buffer block at a time and appended in pieces.
  for (std::string_view block = bytes_.block(); !block.empty(); block = bytes_.block()) {
    const char* const begin = block.data();
    const char* const end = begin + block.size();
    const char* const p = findAnyOf(begin, end, ';', '\r', '\n');
    const auto length = static_cast<std::size_t>(p - begin);
    if (field.text.size() < kItemLimit) {
      field.text.append(begin, std::min(length, kItemLimit - field.text.size()));
    }
    bytes_.take(length);
    if (p != end) break;
  }
  const int c = get();
  if (c == '\r' && peek() == '\n') get();
  insideLine_ = c == ';';
  field.endsLine = !insideLine_;
  return true;
}

}  // namespace vorkal
