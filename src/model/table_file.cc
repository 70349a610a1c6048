#include "model/table_file.h"

#include <algorithm>
#include <cstring>

#include "model/work_table_items.h"
#include "platform/byte_scan.h"

namespace vorkal {

TableFileReader::TableFileReader(const std::string& path, int codePage, std::size_t bufferSize)
    : bytes_(path, bufferSize), codePage_(codePage) {
  // Editors on Windows put a UTF-8 byte-order mark before the text; it is no part of the
  // first column's name.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes_.block().starts_with(kByteOrderMark)) bytes_.take(kByteOrderMark.size());
}

bool TableFileReader::next(TableField& field) {
  if (!insideLine_) {
    if (peek() == EOF) return false;
    ++line_;
    field_ = 0;
  }
  ++field_;
  field.line = line_;
  field.field = field_;
  // Most fields and the byte after their end lie in the block at hand: the text is seen in
  // place. Taking the separator then refills nothing, so the view stays valid.
  const std::string_view block = bytes_.block();
  const char* const end = block.data() + block.size();
  const char* const p = findAnyOf(block.data(), end, ';', '\r', '\n');
  if (end - p >= 2) {
    const auto length = static_cast<std::size_t>(p - block.data());
    field.text = kept(block.data(), length);
    field.cut = length > kItemLimit;
    bytes_.take(length);
  } else {
    field.text = readSpilledField(field.cut);
  }
  field.quoted = std::memchr(field.text.data(), '"', field.text.size()) != nullptr;
  insideLine_ = takeSeparator();
  field.endsLine = !insideLine_;
  return true;
}

std::string_view TableFileReader::readSpilledField(bool& cut) {
  spill_.clear();
  std::uint64_t total = 0;
  for (std::string_view block = bytes_.block(); !block.empty(); block = bytes_.block()) {
    const char* const begin = block.data();
    const char* const end = begin + block.size();
    const char* const p = findAnyOf(begin, end, ';', '\r', '\n');
    const auto length = static_cast<std::size_t>(p - begin);
    if (spill_.size() < kItemLimit) {
      spill_.append(begin, std::min(length, kItemLimit - spill_.size()));
    }
    total += length;
    bytes_.take(length);
    if (p != end) break;
  }
  cut = total > kItemLimit;
  return kept(spill_.data(), total);
}

bool TableFileReader::takeSeparator() {
  const int c = get();
  if (c == '\r' && peek() == '\n') get();
  return c == ';';
}

}  // namespace vorkal
