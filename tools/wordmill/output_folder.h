#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/serial_worker.h"
#include "wordmill/output_sink.h"

namespace vorkal::wordmill {

/// The result folder "htm_out" of a working directory, written whole or not at all: files
/// go into a new folder beside it, which commit() puts in its place. Until then, and when
/// anything fails, the previous "htm_out" stays as it was. Files are made and written on a
/// thread of their own while the caller goes on, so a failure shows a few files later.
class OutputFolder : public OutputSink {
 public:
  /// Begins an empty new folder. A previous "htm_out" that a run interrupted between its
  /// last two steps is first put back.
  explicit OutputFolder(const std::string& directory);
  /// Removes the new folder unless it was committed.
  ~OutputFolder() override;
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  /// False once a file could not be written.
  bool write(const std::string& name, std::string_view content) override;
  bool append(const std::string& name, std::string_view content) override;

  /// Waits until every file given is written.
  void flush();
  /// Puts the new folder in place of "htm_out" and removes the old one. False when it
  /// could not; the previous "htm_out" is then kept.
  bool commit();

  /// The first failure, empty while there was none.
  std::string error() const;
  std::size_t filesWritten() const { return filesWritten_; }

 private:
  bool queue(const std::string& name, std::string_view content, const char* mode);
  /// Writes one file; on the writer's thread.
  void put(const std::string& name, const std::string& content, const char* mode);
  void fail(const std::string& what);

  std::string final_;
  std::string staging_;
  std::string previous_;
  mutable std::mutex errorMutex_;
  std::string error_;
  std::size_t filesWritten_ = 0;
  bool committed_ = false;
  SerialWorker writer_;
};

}  // namespace vorkal::wordmill
