#include "platform/byte_reader.h"

#include "platform/files.h"

namespace vorkal {

ByteReader::ByteReader(const std::string& path, std::size_t bufferSize)
    : file_(openFile(path, "rb")),
      buffer_(new char[bufferSize > 0 ? bufferSize : 1]),
      capacity_(bufferSize > 0 ? bufferSize : 1) {
  // The reads are as large as the buffer, so stdio's own buffer would only be copied through.
  if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
}

ByteReader::~ByteReader() {
  if (file_) std::fclose(file_);
}

int ByteReader::refill() {
  bufferStart_ += size_;
  next_ = 0;
  size_ = file_ ? std::fread(buffer_.get(), 1, capacity_, file_) : 0;
  return size_ == 0 ? EOF : static_cast<unsigned char>(buffer_[0]);
}

void ByteReader::seek(std::uint64_t offset) {
  // A jump within the bytes already read (the grid re-reads the rows near its cursor on
  // every frame) reads nothing again.
  if (offset >= bufferStart_ && offset <= bufferStart_ + size_) {
    next_ = static_cast<std::size_t>(offset - bufferStart_);
    return;
  }
  bufferStart_ = offset;
  size_ = 0;
  next_ = 0;
  if (file_) seekFile(file_, offset);
}

}  // namespace vorkal
