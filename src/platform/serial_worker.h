#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vorkal {

/// Runs jobs one after another on a thread of its own, in the order they were posted, while
/// the caller goes on: a program that makes many files leaves their writing to it. Each job
/// weighs what it holds (its bytes); a post that would make the waiting jobs weigh more than
/// the limit first waits for the worker, so memory stays bounded.
class SerialWorker {
 public:
  explicit SerialWorker(std::size_t weightLimit) : weightLimit_(weightLimit) {}
  /// Runs every job posted, then ends the thread.
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  /// Queues `job`, which must not throw.
  void post(std::size_t weight, std::function<void()> job);
  /// Waits until every job posted so far has run.
  void drain();

 private:
  struct Job {
    std::size_t weight;
    std::function<void()> run;
  };
  void work();

  std::size_t weightLimit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::size_t waiting_ = 0;  // the weight of the jobs queued or running
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vorkal
