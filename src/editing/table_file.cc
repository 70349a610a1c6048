/*
 * Splits a table file into fields at ';' and line ends, quotes having no special meaning: next()
 * takes bytes through get() and peek(), which refills the buffer once it is used up.
 */
#include "editing/table_file.h"

#include "editing/work_table.h"

namespace vorkal {

namespace {
constexpr std::size_t kReadChunk = 1 << 16;
}

TableFileReader::TableFileReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}

TableFileReader::~TableFileReader() {
  if (file_) std::fclose(file_);
}

int TableFileReader::peek() {
  if (bufferStart_ >= buffer_.size()) {
    if (!file_) return EOF;
    buffer_.resize(kReadChunk);
    const std::size_t got = std::fread(buffer_.data(), 1, kReadChunk, file_);
    buffer_.resize(got);
    bufferStart_ = 0;
    if (got == 0) return EOF;
  }
  return static_cast<unsigned char>(buffer_[bufferStart_]);
}

int TableFileReader::get() {
  const int c = peek();
  if (c != EOF) ++bufferStart_;
  return c;
}

bool TableFileReader::next(TableField& field) {
  // After a ';' a field is still due, even at the end of the file: "a;" gives "a", then an empty
  // field that ends the line.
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
    // Bytes past kItemLimit are read but dropped, so the next field still starts after the
    // separator.
    if (field.text.size() < kItemLimit) field.text.push_back(static_cast<char>(c));
  }
  if (c == '\r' && peek() == '\n') get();
  insideLine_ = c == ';';
  field.endsLine = !insideLine_;
  return true;
}

}  // namespace vorkal
