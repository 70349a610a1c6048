#include "platform/serial_worker.h"

#include <utility>

namespace vorkal {

SerialWorker::~SerialWorker() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SerialWorker::post(std::size_t weight, std::function<void()> job) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // A job heavier than the limit alone still goes, once the queue is empty.
    changed_.wait(lock, [&] { return waiting_ == 0 || waiting_ + weight <= weightLimit_; });
    jobs_.push_back({weight, std::move(job)});
    waiting_ += weight;
    if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
  }
  changed_.notify_all();
}

void SerialWorker::drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return waiting_ == 0; });
}

void SerialWorker::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, with nothing left to run
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job.run();
    job.run = nullptr;  // what the job held goes before the weight is given back
    lock.lock();
    waiting_ -= job.weight;
    changed_.notify_all();
  }
}

}  // namespace vorkal
