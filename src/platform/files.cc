#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/byte_scan.h"
#include "platform/file_paths.h"
#include "platform/temporary_files.h"

namespace vorkal {

namespace fs = std::filesystem;

LineReader::LineReader(const std::string& path, std::size_t bufferSize)
    : bytes_(path, bufferSize, ByteReader::Owner::program) {}

bool LineReader::readLine(std::string* line) {
  if (bytes_.peek() == EOF) return false;
  // The line is found a buffer block at a time and appended in pieces.
  for (std::string_view block = bytes_.block(); !block.empty(); block = bytes_.block()) {
    const char* const begin = block.data();
    const char* const end = findAnyOf(begin, begin + block.size(), '\r', '\n', '\n');
    if (line) line->append(begin, end);
    bytes_.take(static_cast<std::size_t>(end - begin));
    if (end != begin + block.size()) break;
  }
  if (bytes_.get() == '\r' && bytes_.peek() == '\n') bytes_.get();
  return true;
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  LineReader reader(path);
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  return lines;
}

namespace {
constexpr std::size_t kWriteBuffer = 1 << 18;
// A durable file goes to the disk in steps of this many bytes while it is written.
constexpr std::uint64_t kDiskStep = 8 << 20;
}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string target, Durability durability,
                                   const std::string& reuse)
    : target_(std::move(target)),
      temporary_(temporaryNameFor(target_)),
      durability_(durability),
      buffered_(kWriteBuffer) {
  // Remembered before it exists: a signal that ends the program meanwhile removes it.
  pendingEntry_ = rememberPendingTemporary(temporary_);
  if (!reuse.empty()) file_ = takeOverFile(reuse, temporary_);
  overwriting_ = file_ != nullptr;
  if (!file_) file_ = openWorkFile(temporary_, "wb");
  if (!file_) {
    fail("cannot create " + target_);
    return;
  }
  // The writer gathers small writes itself; stdio would copy every large block through its
  // own buffer on the way.
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (file_) std::fclose(file_);
  if (!committed_) {
    std::error_code ignored;
    fs::remove(systemPath(temporary_), ignored);
  }
  forgetPendingTemporary(pendingEntry_);
}

void AtomicFileWriter::fail(const std::string& what) {
  if (!failure_) failure_ = systemFailure(what, errno);
}

void AtomicFileWriter::writeOut(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    fail("cannot write " + target_);
    return;
  }
  wrote(bytes.size());
}

void AtomicFileWriter::wrote(std::uint64_t count) {
  written_ += count;
  if (durability_ != Durability::onDisk || written_ - handedToDisk_ < kDiskStep) return;
  startWritingToDisk(file_, handedToDisk_, written_ - handedToDisk_);
  handedToDisk_ = written_;
}

void AtomicFileWriter::drain() {
  if (file_ && !failure_ && !buffered_.empty()) writeOut(buffered_.view());
  buffered_.clear();
}

void AtomicFileWriter::write(std::string_view bytes) {
  // After the first failure nothing more is written: the file will not be committed.
  if (!file_ || bytes.empty() || failure_) return;
  if (bytes.size() <= buffered_.capacity() - buffered_.size()) {
    buffered_.put(bytes);
    return;
  }
  drain();
  if (failure_) return;
  if (bytes.size() < buffered_.capacity()) {
    buffered_.put(bytes);
  } else {
    writeOut(bytes);
  }
}

void AtomicFileWriter::writeLine(std::string_view text) {
  // Listings write hundreds of thousands of short lines: one write for a line and its end.
  char line[256];
  if (text.size() + 2 > sizeof line) {
    write(text);
    write("\r\n");
    return;
  }
  std::memcpy(line, text.data(), text.size());
  // The line is written by its length: no terminating null is wanted.
  std::memcpy(line + text.size(), "\r\n", 2);  // NOLINT(bugprone-not-null-terminated-result)
  write(std::string_view(line, text.size() + 2));
}

bool AtomicFileWriter::copyFrom(std::FILE* in, std::uint64_t offset, std::uint64_t length) {
  drain();
  if (!file_ || failure_) return true;
  // A step at a time, so that the disk writes one step while the next is copied.
  std::uint64_t done = 0;
  while (length == kToEnd || done < length) {
    const std::uint64_t step = length == kToEnd ? kDiskStep : std::min(kDiskStep, length - done);
    const auto copied = copyFileBytes(in, offset + done, step, file_);
    if (!copied) {
      // Whether the read or the write failed, the file is not whole.
      fail("cannot write " + target_);
      return false;
    }
    done += *copied;
    wrote(*copied);
    if (*copied < step) break;  // `in` has ended
  }
  return length == kToEnd || done == length;
}

bool AtomicFileWriter::commit() {
  if (committed_) return !failure_;
  drain();
  if (file_) {
    if (std::fflush(file_) != 0) fail("cannot write " + target_);
    // What the reused file held beyond the new bytes goes.
    if (!failure_ && overwriting_ && !endFileHere(file_)) fail("cannot write " + target_);
    if (!failure_ && durability_ == Durability::onDisk && !syncFile(file_)) {
      fail("cannot write " + target_);
    }
    if (std::fclose(file_) != 0) fail("cannot write " + target_);
    file_ = nullptr;
  }
  if (failure_) return false;
  // A directory in the way stays, so that the rename fails and says so.
  if (durability_ == Durability::noFlush && !isDirectory(target_)) removeFile(target_);
  if (!replaceFile(temporary_, target_)) {
    fail("cannot replace " + target_);
    return false;
  }
  committed_ = true;
  return true;
}

std::optional<Failure> writeFileAtomically(const std::string& path, std::string_view content,
                                           Durability durability) {
  AtomicFileWriter writer(path, durability);
  writer.write(content);
  if (writer.commit()) return std::nullopt;
  return writer.failure();
}

std::optional<Failure> appendFileRange(AtomicFileWriter& out, const std::string& source,
                                       std::uint64_t offset, std::uint64_t length) {
  if (length == 0) return std::nullopt;
  std::FILE* in = openFile(source, "rb");
  if (!in) return systemFailure("cannot open " + source, errno);
  const bool whole = out.copyFrom(in, offset, length);
  std::fclose(in);
  // A failed write is the writer's own failure, reported when it commits.
  if (whole || out.failure()) return std::nullopt;
  return otherFailure("cannot read " + source);
}

std::optional<Failure> copyFile(const std::string& source, const std::string& target,
                                Durability durability) {
  std::FILE* in = openFile(source, "rb");
  if (!in) return systemFailure("cannot open " + source, errno);
  AtomicFileWriter writer(target, durability);
  const bool whole = writer.copyFrom(in, 0, kToEnd);
  std::fclose(in);
  if (!whole && !writer.failure()) return otherFailure("cannot read " + source);
  if (writer.commit()) return std::nullopt;
  return writer.failure();
}

namespace {

// Reads `in` to its end, at most `limit` bytes, and closes it; nullopt when a read fails,
// the file holds more, or `late` says the time is up.
std::optional<std::string> readUpTo(std::FILE* in, std::uintmax_t limit,
                                    const std::function<bool()>& late) {
  std::string content;
  char buffer[1 << 16];
  std::size_t got;
  bool tooLarge = false;
  bool tooLate = false;
  while (!(tooLate = late()) && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    if (got > limit - std::min<std::uintmax_t>(limit, content.size())) {
      tooLarge = true;
      break;
    }
    content.append(buffer, got);
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed || tooLarge || tooLate) return std::nullopt;
  return content;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit) {
  std::FILE* in = openWorkFile(path, "rb");
  if (!in) return std::nullopt;
  return readUpTo(in, limit, [] { return false; });
}

std::optional<std::string> readPlainFileWithin(const std::string& path, std::uintmax_t limit,
                                               int deadlineMilliseconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMilliseconds);
  std::FILE* in = openPlainFile(path);
  if (!in) return std::nullopt;
  return readUpTo(in, limit, [deadline] { return std::chrono::steady_clock::now() > deadline; });
}

namespace {
std::atomic<int> linkError{0};
}  // namespace

void failFileLinksWith(int error) {
  linkError = error;
}

int simulatedLinkError() {
  return linkError;
}

bool fileExists(const std::string& path) {
  std::error_code ignored;
  return fs::is_regular_file(systemPath(path), ignored);
}

bool isDirectory(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(systemPath(path), ignored);
}

std::optional<Failure> copyProgram(const std::string& source, const std::string& target) {
  if (auto failure = copyFile(source, target)) return failure;
  std::error_code error;
  fs::permissions(systemPath(target), fs::status(systemPath(source), error).permissions(), error);
  if (!error) return std::nullopt;
  return systemFailure("cannot make " + target + " a program", error);
}

bool isExecutableFile(const std::string& path) {
  std::error_code error;
  const auto status = fs::status(systemPath(path), error);
  if (error || !fs::is_regular_file(status)) return false;
  constexpr auto anyExecute =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  return (status.permissions() & anyExecute) != fs::perms::none;
}

void removeFile(const std::string& path) {
  std::error_code ignored;
  fs::remove(systemPath(path), ignored);
}

bool makeDirectory(const std::string& path) {
  std::error_code error;
  fs::create_directories(systemPath(path), error);
  return isDirectory(path);
}

std::vector<std::string> listFiles(const std::string& directory) {
  std::vector<std::string> names;
  forEachFile(directory, [&names](const std::string& name) { names.push_back(name); });
  return names;
}

std::string currentDirectory() {
  std::error_code error;
  const auto path = fs::current_path(error);
  return error ? std::string() : nameOfPath(path);
}

std::optional<LocalTime> fileModified(const std::string& path) {
  std::error_code error;
  const auto written = fs::last_write_time(systemPath(path), error);
  if (error) return std::nullopt;
  const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(written));
  return localTimeOf(std::chrono::system_clock::to_time_t(system));
}

std::optional<std::uintmax_t> fileSize(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(systemPath(path), error);
  if (error) return std::nullopt;
  return size;
}

bool isSymbolicLink(const std::string& path) {
  std::error_code error;
  return fs::is_symlink(fs::symlink_status(systemPath(path), error));
}

std::optional<std::uintmax_t> freeDiskSpace(const std::string& path) {
  std::error_code error;
  const fs::space_info space = fs::space(systemPath(path), error);
  if (error || space.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
  return space.available;
}

}  // namespace vorkal
