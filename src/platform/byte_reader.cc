#include "platform/byte_reader.h"

#include "platform/files.h"

namespace vorkal {

namespace {
constexpr std::size_t kChunk = 1 << 16;
}

ByteReader::ByteReader(const std::string& path) : file_(openFile(path, "rb")) {}

ByteReader::~ByteReader() {
  if (file_) std::fclose(file_);
}

int ByteReader::refill() {
  if (!file_) return EOF;
  buffer_.resize(kChunk);
  const std::size_t got = std::fread(buffer_.data(), 1, kChunk, file_);
  buffer_.resize(got);
  next_ = 0;
  return got == 0 ? EOF : static_cast<unsigned char>(buffer_[0]);
}

void ByteReader::seek(std::uint64_t offset) {
  buffer_.clear();
  next_ = 0;
  position_ = offset;
  if (file_) seekFile(file_, offset);
}

}  // namespace vorkal
