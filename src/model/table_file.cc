#include "model/table_file.h"

#include "model/work_table_items.h"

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
  int c = get();
  for (; c != EOF && c != ';' && c != '\r' && c != '\n'; c = get()) {
    if (field.text.size() < kItemLimit) field.text.push_back(static_cast<char>(c));
  }
  if (c == '\r' && peek() == '\n') get();
  insideLine_ = c == ';';
  field.endsLine = !insideLine_;
  return true;
}

}  // namespace vorkal
