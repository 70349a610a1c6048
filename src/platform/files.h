#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_block.h"
#include "platform/byte_reader.h"
#include "platform/clock.h"
#include "platform/failure.h"

namespace vorkal {

/// Opens a file with a C stdio mode ("rb", "wb"); null when it cannot be opened. Programs
/// started later do not inherit it.
std::FILE* openFile(const std::string& path, const char* mode);
/// Opens a work file of the program with a C stdio mode ("rb", "r+b", "wb", "w+b", "ab");
/// null with errno set when it cannot be opened. Work files are the program's own: a link
/// in the place of one is never followed. Read, only a plain file opens (a link, a FIFO, a
/// device or a directory does not; another name of the file does). Written, whatever stands
/// in its place and is not a plain file of that one name (a link, one that leads nowhere
/// too, a file with other names, a FIFO, a device) is removed and the file made afresh, so
/// that nothing is ever written through another name; a directory stays and fails the
/// opening (EISDIR). The file is emptied ("w") only once it is known to be its own.
std::FILE* openWorkFile(const std::string& path, const char* mode);
/// Opens a plain file of the user's for reading (a link to one is followed); null for
/// anything else, a FIFO or a device included, which is never waited on.
std::FILE* openPlainFile(const std::string& path);
/// True when `path` itself is a plain file: no link, directory, FIFO or device.
bool isPlainWorkFile(const std::string& path);
/// Goes to byte `offset` of an open file (also beyond 2 GiB); false on failure.
bool seekFile(std::FILE* file, std::uint64_t offset);
/// Writes out a file's buffered bytes and waits until the disk holds them; false on failure.
bool syncFile(std::FILE* file);
/// Writes out a file's buffered bytes and asks the system to start putting bytes `offset` to
/// `offset` + `length` on the disk now, without waiting: a long durable write then keeps the
/// disk busy while it goes on, and its final syncFile waits for little. Does nothing where
/// the system has no such request.
void startWritingToDisk(std::FILE* file, std::uint64_t offset, std::uint64_t length);
/// Gives the file `from` the name `to` and opens it to be written over from its start: a file
/// rewritten whole in the bytes of one that goes anyway takes no new room, and frees none.
/// Null, with `from` left as it was, for a file that has another name too (writing would
/// change that one), or where the system cannot.
std::FILE* takeOverFile(const std::string& from, const std::string& to);
/// True when takeOverFile would take `path` as it stands: a plain file with no other name,
/// where the system lets a file be written over.
bool canTakeOverFile(const std::string& path);
/// Ends an open file at its position, giving back what lies beyond; false on failure.
bool endFileHere(std::FILE* file);
/// Puts the file `from` in the place of `to` in one step, replacing a file there. False on
/// failure, with errno set to the cause.
bool replaceFile(const std::string& from, const std::string& to);
/// Appends `length` bytes of the open file `in`, from byte `offset`, at the position of the
/// open file `out` (its end, for a file written from its start), in the kernel where the
/// system can. Returns the bytes copied, which is less
/// than `length` when `in` ends first (kToEnd copies up to its end), or nullopt when a
/// read or a write failed.
inline constexpr std::uint64_t kToEnd = UINT64_MAX;
std::optional<std::uint64_t> copyFileBytes(std::FILE* in, std::uint64_t offset,
                                           std::uint64_t length, std::FILE* out);

/// Reads a work file (see openWorkFile) line by line. A line ends at CR LF, a lone CR or a lone LF;
/// the line end is removed, and a final line end adds no empty line. A file that cannot be opened
/// reads as no lines.
class LineReader {
 public:
  explicit LineReader(const std::string& path, std::size_t bufferSize = ByteReader::kDefaultBuffer);

  /// True when the file was opened.
  bool isOpen() const { return bytes_.isOpen(); }
  /// Reads the next line into `line`; false at the end of the file.
  bool next(std::string& line) {
    line.clear();
    return readLine(&line);
  }
  /// Skips the next line without keeping it; false at the end of the file.
  bool skip() { return readLine(nullptr); }

 private:
  /// Reads the next line, appending it to `line` unless that is null.
  bool readLine(std::string* line);

  ByteReader bytes_;
};

/// Reads every line of a text file (see LineReader).
std::vector<std::string> readLines(const std::string& path);

/// Whether a written file must be on the disk before it takes its target's place (onDisk),
/// or may stay in the system's cache (noFlush: a work file that can always be made again,
/// or one whose bytes reach the disk through a durable copy). Either is renamed into place
/// whole. A noFlush file first removes the old target: renaming over a file makes some file
/// systems (ext4) start writing the new file's data out at once, which is the very wait
/// that noFlush avoids; the moment without the file costs nothing for a file that is made
/// again.
enum class Durability { onDisk, noFlush };

/// Writes a file under a temporary name beside its target and renames it over the target
/// on commit(), so that a crash or a full disk never leaves a half-written file in its
/// place. Without commit() the temporary file is removed and the target stays as it was.
class AtomicFileWriter {
 public:
  /// `reuse`, when given, names a file that goes anyway (see takeOverFile): the new file is
  /// written over its bytes where the system allows, and made anew otherwise.
  explicit AtomicFileWriter(std::string target, Durability durability = Durability::onDisk,
                            const std::string& reuse = {});
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  /// Appends bytes.
  void write(std::string_view bytes);
  /// Appends `text` and CR LF.
  void writeLine(std::string_view text);
  /// Appends `length` bytes of the open file `in` from byte `offset` (kToEnd: up to its
  /// end), copied in the kernel. False when `in` is shorter than asked or cannot be read;
  /// a failed write fails the writer.
  bool copyFrom(std::FILE* in, std::uint64_t offset, std::uint64_t length);
  /// Finishes the file and puts it in place of the target. Returns false (with the reason
  /// in failure()) when anything failed since the writer was opened; the target is then
  /// unchanged.
  bool commit();
  /// The first failure, if there was one.
  const std::optional<Failure>& failure() const { return failure_; }

 private:
  void fail(const std::string& what);
  /// Writes out the gathered bytes: the file then holds all that was written.
  void drain();
  /// Writes to the file itself.
  void writeOut(std::string_view bytes);
  /// Counts `count` more bytes in the file; a durable file's bytes go to the disk in steps
  /// while it is written (see startWritingToDisk).
  void wrote(std::uint64_t count);

  std::string target_;
  std::string temporary_;
  Durability durability_;
  std::FILE* file_ = nullptr;
  ByteBlock buffered_;  ///< small writes, gathered into blocks
  std::optional<Failure> failure_;
  bool committed_ = false;
  bool overwriting_ = false;        ///< written over a reused file, which may be longer
  std::uint64_t written_ = 0;       ///< bytes in the file
  std::uint64_t handedToDisk_ = 0;  ///< bytes of those asked to go to the disk
  int pendingEntry_ = -1;           ///< see rememberPendingTemporary
};

/// Writes `content` to `path` through an AtomicFileWriter; the failure, if any.
std::optional<Failure> writeFileAtomically(const std::string& path, std::string_view content,
                                           Durability durability = Durability::onDisk);

/// Appends `length` bytes of `source` from byte `offset` to `out`; the failure, if any (a
/// source shorter than asked is a failure).
std::optional<Failure> appendFileRange(AtomicFileWriter& out, const std::string& source,
                                       std::uint64_t offset, std::uint64_t length);

/// Copies a file over `target` (atomically, in the kernel); the failure, if any.
std::optional<Failure> copyFile(const std::string& source, const std::string& target,
                                Durability durability = Durability::onDisk);

/// Puts the file `source` in place of `target` (atomically) under a second name, so that both
/// names give the same bytes without a copy of them; where the file system has no such names,
/// copies it (see copyFile). Only for files that are always replaced whole, never written in
/// place: a change through one name would show through the other. The disk holds `target`
/// as surely as it holds `source`. Returns the failure, if any.
std::optional<Failure> linkOrCopyFile(const std::string& source, const std::string& target);

/// Gives the file `source` the second name `target`, which must not exist; false, with
/// errno set, when the file system has no such names or the link cannot be made.
bool linkFile(const std::string& source, const std::string& target);
/// For tests of file systems that give no file a second name (FAT, exFAT, some network
/// shares): while `error` is not 0, linkFile() fails with it, as link() fails there.
void failFileLinksWith(int error);
/// The error that failFileLinksWith() set; 0 when links are made.
int simulatedLinkError();

/// Copies a program over `target` (atomically) with the permissions of `source`, so that
/// the copy can be run. Returns the failure, if any.
std::optional<Failure> copyProgram(const std::string& source, const std::string& target);

/// The whole content of a work file (see openWorkFile); nullopt when it cannot be read, or
/// when it holds more than `limit` bytes (only so many are read).
std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit = SIZE_MAX);

/// The content of a plain file of the user's (see openPlainFile) of at most `limit` bytes,
/// read within `deadlineMilliseconds`; nullopt when it cannot be opened or read, is larger,
/// or takes longer.
std::optional<std::string> readPlainFileWithin(const std::string& path, std::uintmax_t limit,
                                               int deadlineMilliseconds);

bool fileExists(const std::string& path);
/// True when `path` itself is a symbolic link (to anything, or to nothing); the link is not
/// followed.
bool isSymbolicLink(const std::string& path);
bool isDirectory(const std::string& path);
/// True for a regular file that may be run as a program.
bool isExecutableFile(const std::string& path);
/// Removes a file; a missing file is not an error.
void removeFile(const std::string& path);
/// Makes a directory (and its parents) when missing; false when it cannot be made.
bool makeDirectory(const std::string& path);
/// Names of the regular files in a directory (no directory part), in no set order.
std::vector<std::string> listFiles(const std::string& directory);
/// Calls `visit` with the name of every regular file in a directory (no directory part), in
/// no set order, one at a time: a directory of any size costs no memory for its names. The
/// file type comes with the directory's entries where the system gives it, so a directory of
/// hundreds of thousands of files is read without a look at each file; `visit` gets the
/// same text object every time, holding the current name.
void forEachFile(const std::string& directory,
                 const std::function<void(const std::string&)>& visit);
/// The current working directory as an absolute path.
std::string currentDirectory();
/// True where an absolute path begins with a drive ("Z:/dir"), not with "/".
bool pathsBeginWithDrives();
/// The local time at which a file was last written, or nullopt.
std::optional<LocalTime> fileModified(const std::string& path);
/// Size of a file in bytes, or nullopt.
std::optional<std::uintmax_t> fileSize(const std::string& path);
/// The bytes that this user may still write on the file system that holds `path`, or nullopt
/// when the system does not tell.
std::optional<std::uintmax_t> freeDiskSpace(const std::string& path);

/// An exclusive lock on a file held by this process (the file is made when missing), freed
/// by the destructor and by the system when the process ends, however it ends.
class FileLock {
 public:
  enum class Wait { kNo, kYes };
  /// Takes the lock; with Wait::kYes waits while another process holds it. Null when the
  /// lock file cannot be opened, or when it is held and `wait` is kNo.
  static std::unique_ptr<FileLock> take(const std::string& path, Wait wait);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  explicit FileLock(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_;
};

}  // namespace vorkal
