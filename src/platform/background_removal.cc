/*
 * Renames directories out of the way and deletes the owned files in them later, on one worker
 * thread, so that callers need not wait for the file system. A caller's predicate decides which
 * plain files may go, and it is asked again for each file just before its removal. Callers and the
 * worker share a queue and its flags under one mutex; one condition variable serves both the
 * worker waiting for jobs and callers waiting for the work to end. File system errors end a step
 * quietly and leave the entries where they are.
 */
#include "platform/background_removal.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/file_paths.h"
#include "platform/files.h"
#include "platform/temporary_files.h"

namespace vorkal {

namespace fs = std::filesystem;

namespace {

// True for a plain file, not a link, that `owned` accepts.
bool isOwnedFile(const std::string& path, OwnedFile owned) {
  std::error_code error;
  // The status is that of the entry itself, so a link to a plain file fails the test and `owned`
  // is not asked about it.
  const auto status = fs::symlink_status(systemPath(path), error);
  return !error && fs::is_regular_file(status) && owned(path);
}

struct RemovalJob {
  std::string directory;
  OwnedFile owned = nullptr;
};

// The one thread that removes directories set aside, with its queue. Made on first use and
// ended with the program: its destructor stops the work after the file at hand.
class RemovalWorker {
 public:
  ~RemovalWorker() {
    {
      // Set under the mutex, so the worker cannot miss the change between testing its condition
      // and going to sleep. `stop_` is atomic because removeOwned reads it without the lock.
      std::lock_guard<std::mutex> guard(mutex_);
      stopping_ = true;
      stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void add(std::vector<std::string> directories, OwnedFile owned) {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      if (stopping_) return;
      for (auto& directory : directories) jobs_.push_back({std::move(directory), owned});
      // The new thread blocks on the mutex in work() until this scope ends, so it finds the jobs
      // already queued.
      if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
  }

  void await() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the job at hand has already left it, and only `busy_` tells
    // that its files are still being removed.
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }

 private:
  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Tested before the queue is used, so jobs still waiting at the end of the program are
      // dropped.
      if (stopping_) return;
      const RemovalJob job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      // Unlocked while files are removed, so that add() can queue more and the destructor can set
      // its flags meanwhile.
      lock.unlock();
      removeOwned(job);
      lock.lock();
      busy_ = false;
      changed_.notify_all();
    }
  }

  void removeOwned(const RemovalJob& job) const {
    std::error_code error;
    const fs::path directory = systemPath(job.directory);
    // The left side must run first: it fills the `error` that the right side reads.
    if (fs::is_symlink(fs::symlink_status(directory, error)) || error) return;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
      if (stop_) return;
      std::error_code ignored;
      // Owners read the name after the last "/" (Windows' own paths end in "\name").
      std::string path = job.directory;
      path.append("/").append(nameOfPath(entry->path().filename()));
      if (isOwnedFile(path, job.owned)) fs::remove(entry->path(), ignored);
    }
    std::error_code ignored;
    fs::remove(directory, ignored);  // only when empty: files of other names stay
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<RemovalJob> jobs_;
  std::thread thread_;
  bool stopping_ = false;
  bool busy_ = false;
  std::atomic<bool> stop_{false};
};

RemovalWorker& worker() {
  static RemovalWorker instance;
  return instance;
}

// The start of the names setDirectoryAside gives `path`: "." + its last part + ".tmp".
std::string asideNameStart(const fs::path& path) {
  return "." + nameOfPath(path.filename()) + ".tmp";
}

}  // namespace

std::optional<std::string> setDirectoryAside(const std::string& path) {
  const std::string aside = temporaryNameFor(path);
  if (!moveEntry(path, aside)) return std::nullopt;
  return aside;
}

bool pathTaken(const std::string& path) {
  std::error_code error;
  // Asking for the status first keeps a dangling link visible; fs::exists on the path would follow
  // it and find nothing.
  return fs::exists(fs::symlink_status(systemPath(path), error));
}

std::optional<std::string> plainFileStart(const std::string& path, std::size_t count) {
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(systemPath(path), error)) || error) {
    return std::nullopt;
  }
  std::FILE* file = openFile(path, "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes(count, '\0');
  // fread returns what it got, so a 3-byte file read with a count of 8 gives a string of 3 bytes.
  bytes.resize(std::fread(bytes.data(), 1, count, file));
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

void moveOthersBack(const std::string& aside, const std::string& path, OwnedFile owned) {
  // The names first: entries leave the directory while it is read.
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(systemPath(aside), error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(nameOfPath(entry->path().filename()));
  }
  for (const auto& name : names) {
    std::string from = aside;
    from.append("/").append(name);
    if (isOwnedFile(from, owned)) continue;
    std::string to = path;
    to.append("/").append(name);
    // Clears the way, since moveEntry refuses a name that exists. When the entry there is not
    // owned, the move fails and `from` stays in `aside`.
    if (isOwnedFile(to, owned)) fs::remove(systemPath(to), error);
    moveEntry(from, to);
  }
}

std::vector<std::string> leftoverAsideDirectories(const std::string& path) {
  const fs::path target = systemPath(path);
  // A bare name such as "report" has no parent part, so its siblings are looked for in the working
  // directory.
  const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string start = asideNameStart(target);
  std::vector<std::string> found;
  std::error_code error;
  for (fs::directory_iterator entry(parent, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = nameOfPath(entry->path().filename());
    std::error_code ignored;
    // The link test comes first because is_directory follows links and would accept a link to a
    // directory.
    if (name.starts_with(start) && !entry->is_symlink(ignored) && entry->is_directory(ignored) &&
        isStaleTemporary(nameOfPath(parent), name)) {
      found.push_back(nameOfPath(entry->path()));
    }
  }
  return found;
}

void removeInBackground(std::vector<std::string> directories, OwnedFile owned) {
  // The thread outlives changes of the working directory.
  for (auto& directory : directories) {
    std::error_code error;
    const fs::path absolute = fs::absolute(systemPath(directory), error);
    // With /data as working directory, "./.report.tmp1" becomes "/data/.report.tmp1". A path that
    // cannot be made absolute is queued as given.
    if (!error) directory = nameOfPath(absolute.lexically_normal());
  }
  worker().add(std::move(directories), owned);
}

void awaitBackgroundRemoval() {
  worker().await();
}

}  // namespace vorkal
