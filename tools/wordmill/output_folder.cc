/*
 * Gathers the result files in a staging folder beside htm_out and swaps it in by renames on
 * commit. write() and append() only copy the content into a task for the writer, where put() later
 * makes the file. The two threads share error_ under a mutex: once it is set, queue() refuses new
 * files and put() skips those still waiting. commit() drains the writer before it looks at the
 * error, so a late failure still stops the swap.
 */
#include "wordmill/output_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/file_paths.h"
#include "platform/files.h"

namespace vorkal::wordmill {

namespace fs = std::filesystem;

namespace {

// The bytes of files waiting for the writer: enough to keep it busy, few enough to count
// for little in the program's memory.
constexpr std::size_t kQueuedBytes = 2u << 20;
// What a file costs to make besides its bytes, in the writer's queue.
constexpr std::size_t kFileWeight = 256;

}  // namespace

OutputFolder::OutputFolder(const std::string& directory)
    : final_(nameOfPath(systemPath(directory) / "htm_out")),
      staging_(nameOfPath(systemPath(directory) / "htm_out.new")),
      previous_(nameOfPath(systemPath(directory) / "htm_out.old")),
      writer_(kQueuedBytes) {
  std::error_code error;
  if (!fs::exists(systemPath(final_), error) && fs::is_directory(systemPath(previous_), error)) {
    fs::rename(systemPath(previous_), systemPath(final_), error);
  }
  // A staging folder left by a stopped run must go first: create_directory returns false for one
  // that exists, without setting an error, hence the two messages.
  fs::remove_all(systemPath(staging_), error);
  if (!fs::create_directory(systemPath(staging_), error)) {
    fail("cannot make " + staging_ + ": " + (error ? error.message() : "it exists"));
  }
}

OutputFolder::~OutputFolder() {
  // Waiting tasks use this object and the staging folder, so they must end before either goes.
  writer_.drain();
  if (committed_) return;
  std::error_code ignored;
  fs::remove_all(systemPath(staging_), ignored);
}

void OutputFolder::fail(const std::string& what) {
  const std::lock_guard<std::mutex> guard(errorMutex_);
  if (error_.empty()) error_ = what;
}

std::string OutputFolder::error() const {
  const std::lock_guard<std::mutex> guard(errorMutex_);
  return error_;
}

bool OutputFolder::queue(const std::string& name, std::string_view content, const char* mode) {
  if (!error().empty()) return false;
  // The task owns a copy of the content, as the caller may reuse its buffer at once. The added
  // weight makes empty files count too: 8192 of them weigh 2 MiB.
  writer_.post(content.size() + kFileWeight,
               [this, name, bytes = std::string(content), mode] { put(name, bytes, mode); });
  return true;
}

void OutputFolder::put(const std::string& name, const std::string& content, const char* mode) {
  if (!error().empty()) return;
  const std::string path = staging_ + "/" + name;
  std::FILE* file = openWorkFile(path, mode);
  // A name such as "search/search.js" needs its folder, which is made only after opening fails.
  if (!file && name.find('/') != std::string::npos) {
    std::error_code ignored;
    fs::create_directories(systemPath(path).parent_path(), ignored);
    file = openWorkFile(path, mode);
  }
  if (!file) {
    fail("cannot write " + path + ": " + std::strerror(errno));
    return;
  }
  // Each file goes out in one piece: no stream buffer to fill and copy.
  std::setvbuf(file, nullptr, _IONBF, 0);
  const bool wrote = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  // fclose may change errno, so the reason of a failed write is kept first.
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!wrote || !closed) {
    fail("cannot write " + path + ": " + std::strerror(wrote ? errno : writeError));
  }
}

bool OutputFolder::write(const std::string& name, std::string_view content) {
  const bool queued = queue(name, content, "wb");
  if (queued) ++filesWritten_;
  return queued;
}

bool OutputFolder::append(const std::string& name, std::string_view content) {
  return queue(name, content, "ab");
}

void OutputFolder::flush() {
  writer_.drain();
}

bool OutputFolder::commit() {
  writer_.drain();
  if (!error().empty()) return false;
  std::error_code error;
  // A leftover htm_out.old would block the rename below, since a folder cannot replace one that
  // holds files.
  fs::remove_all(systemPath(previous_), error);
  const bool hadPrevious = fs::exists(systemPath(final_), error);
  if (hadPrevious) {
    fs::rename(systemPath(final_), systemPath(previous_), error);
    if (error) {
      fail("cannot move " + final_ + " aside: " + error.message());
      return false;
    }
  }
  fs::rename(systemPath(staging_), systemPath(final_), error);
  if (error) {
    fail("cannot put " + staging_ + " in place of " + final_ + ": " + error.message());
    std::error_code ignored;
    if (hadPrevious) fs::rename(systemPath(previous_), systemPath(final_), ignored);
    return false;
  }
  committed_ = true;
  // An old result that cannot be removed is no failure: the next commit() tries again before its
  // renames.
  fs::remove_all(systemPath(previous_), error);
  return true;
}

}  // namespace vorkal::wordmill
