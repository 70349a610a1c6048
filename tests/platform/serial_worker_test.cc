// Jobs run one after another on the worker's thread.
#include "platform/serial_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace vorkal {
namespace {

TEST(SerialWorker, RunsJobsInOrderAndKeepsTheWaitingWeightWithinItsLimit) {
  std::mutex mutex;
  std::vector<int> ran;
  std::atomic<std::size_t> waiting{0};
  std::atomic<std::size_t> mostWaiting{0};
  {
    SerialWorker worker(10);
    for (int job = 0; job < 200; ++job) {
      const std::size_t weight = 1 + job % 4;
      mostWaiting = std::max(mostWaiting.load(), waiting += weight);
      worker.post(weight, [&, job, weight] {
        const std::lock_guard<std::mutex> guard(mutex);
        ran.push_back(job);
        waiting -= weight;
      });
    }
    worker.drain();
    EXPECT_EQ(ran.size(), 200u);
    // A job heavier than the limit alone still runs.
    worker.post(50, [&] { ran.push_back(200); });
    worker.post(1, [&] { ran.push_back(201); });
  }  // the end runs what is left
  ASSERT_EQ(ran.size(), 202u);
  for (int job = 0; job < 202; ++job) EXPECT_EQ(ran[job], job);
  // The weight counted here includes the job being posted, so it may pass the limit by one job.
  EXPECT_LE(mostWaiting.load(), 10u + 4u);
}

}  // namespace
}  // namespace vorkal
