#include "platform/byte_reader.h"

#include "platform/files.h"

namespace vorkal {

ByteReader::ByteReader(const std::string& path, std::size_t bufferSize, Owner owner)
    : file_(owner == Owner::program ? openWorkFile(path, "rb") : openFile(path, "rb")),
      buffer_(new char[bufferSize > 0 ? bufferSize : 1]),
      capacity_(bufferSize > 0 ? bufferSize : 1) {
  // The reads are as large as the buffer, so stdio's own buffer would only be copied through.
  if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
}

ByteReader::~ByteReader() {
  if (file_) std::fclose(file_);
}

int ByteReader::refill() {
  // The grid at the last rows of a table goes back among the last bytes read on every frame
  // and reads on to the end: the bytes stay in the buffer, and the end, once met, is known
  // without asking the system again.
  if (atEnd_) return EOF;
  const std::size_t got = file_ ? std::fread(buffer_.get(), 1, capacity_, file_) : 0;
  if (got == 0) {
    atEnd_ = true;
    return EOF;
  }
  bufferStart_ += size_;
  size_ = got;
  next_ = 0;
  return static_cast<unsigned char>(buffer_[0]);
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
  atEnd_ = false;
  if (file_) seekFile(file_, offset);
}

}  // namespace vorkal
