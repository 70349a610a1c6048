#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace vorkal {

/// Opens a file with a C stdio mode ("rb", "wb"); null when it cannot be opened. Programs
/// started later do not inherit it.
std::FILE* openFile(const std::string& path, const char* mode);
/// Goes to byte `offset` of an open file (also beyond 2 GiB); false on failure.
bool seekFile(std::FILE* file, std::uint64_t offset);
/// Writes out a file's buffered bytes and waits until the disk holds them; false on failure.
bool syncFile(std::FILE* file);

/// Reads a text file line by line. A line ends at CR LF, a lone CR or a lone LF; the line
/// end is removed, and a final line end adds no empty line. A file that cannot be opened
/// reads as no lines.
class LineReader {
 public:
  explicit LineReader(const std::string& path);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  /// True when the file was opened.
  bool isOpen() const { return file_ != nullptr; }
  /// Reads the next line into `line`; false at the end of the file.
  bool next(std::string& line);

 private:
  int get();
  void unget(int c) { pushedBack_ = c; }

  std::FILE* file_ = nullptr;
  int pushedBack_ = -1;
};

/// Reads every line of a text file (see LineReader).
std::vector<std::string> readLines(const std::string& path);

/// Writes a file under a temporary name beside its target and renames it over the target
/// on commit(), so that a crash or a full disk never leaves a half-written file in its
/// place. Without commit() the temporary file is removed and the target stays as it was.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  /// Appends bytes.
  void write(std::string_view bytes);
  /// Appends `text` and CR LF.
  void writeLine(std::string_view text);
  /// Finishes the file and puts it in place of the target. Returns false (with the reason
  /// in error()) when anything failed since the writer was opened; the target is then
  /// unchanged.
  bool commit();
  /// The reason of the first failure, empty when there was none.
  const std::string& error() const { return error_; }

 private:
  void fail(const std::string& what);

  std::string target_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  std::string error_;
  bool committed_ = false;
  int pendingEntry_ = -1;  ///< see rememberPendingTemporary
};

/// Writes `content` to `path` through an AtomicFileWriter. Returns the failure reason, or
/// an empty text on success.
std::string writeFileAtomically(const std::string& path, std::string_view content);

/// Appends `length` bytes of `source` from byte `offset` to `out`; the failure reason, or an
/// empty text (a source shorter than asked is a failure).
std::string appendFileRange(AtomicFileWriter& out, const std::string& source, std::uint64_t offset,
                            std::uint64_t length);

/// Why a file could not be written, as told by the reason that the writers above give
/// (AtomicFileWriter::error(), writeFileAtomically, appendFileRange, copyFile): they end it
/// with the system's text for the error.
enum class WriteFailureCause {
  noSpace,      ///< the disk or the user's quota is full
  notWritable,  ///< no permission, or a read-only file system
  other,
};
WriteFailureCause writeFailureCause(std::string_view reason);

/// Copies a file over `target` (atomically). Returns the failure reason, or an empty text.
std::string copyFile(const std::string& source, const std::string& target);

/// Copies a program over `target` (atomically) with the permissions of `source`, so that
/// the copy can be run. Returns the failure reason, or an empty text.
std::string copyProgram(const std::string& source, const std::string& target);

/// The whole content of a file; nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

bool fileExists(const std::string& path);
bool isDirectory(const std::string& path);
/// True for a regular file that may be run as a program.
bool isExecutableFile(const std::string& path);
/// Removes a file; a missing file is not an error.
void removeFile(const std::string& path);
/// Makes a directory (and its parents) when missing; false when it cannot be made.
bool makeDirectory(const std::string& path);
/// Names of the regular files in a directory (no directory part), in no set order.
std::vector<std::string> listFiles(const std::string& directory);
/// The current working directory as an absolute path.
std::string currentDirectory();
/// The local time at which a file was last written, or nullopt.
std::optional<LocalTime> fileModified(const std::string& path);
/// Size of a file in bytes, or nullopt.
std::optional<std::uintmax_t> fileSize(const std::string& path);

}  // namespace vorkal
