// Sorting a spill file's records, in memory or in merged runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/files.h"
#include "support/temp_dir.h"
#include "wordmill/sorted_spill.h"

namespace vorkal::wordmill {
namespace {

using vorkal::testing::ScopedWorkDir;

struct TestRecord {
  std::uint32_t key;
  std::uint32_t page;
  std::uint32_t occurrences;
  std::uint32_t inTitle;
  std::string line;
};

void putNumber(std::string& out, std::uint32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  out.append(bytes, 4);
}

std::string spillBytes(const std::vector<TestRecord>& records) {
  std::string out;
  for (const TestRecord& record : records) {
    std::string body;
    for (const std::uint32_t number : {record.page, record.occurrences, record.inTitle, 0u}) {
      putNumber(body, number);
    }
    body += record.line;
    putNumber(out, record.key);
    putNumber(out, static_cast<std::uint32_t>(body.size()));
    out += body;
  }
  return out;
}

/// Key, page and line of every record served, in order; "failed" at the end on a failure.
std::vector<std::string> sortedRecords(const std::string& bytes, std::size_t budget) {
  std::FILE* file = openFile("spill", "w+b");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fflush(file);
  std::vector<std::string> served;
  {
    // Word 2 sorts first, then 0, then 1.
    const std::vector<std::uint32_t> ranks = {1, 2, 0};
    SortedSpill sorted(file, bytes.size(), "run_", budget,
                       [&ranks](std::uint32_t key) { return ranks[key]; });
    while (const SpillRecord* record = sorted.next()) {
      served.push_back(std::to_string(record->key) + "/" + std::to_string(record->page) + " " +
                       std::string(record->body.substr(16)));
    }
    if (sorted.failed()) served.push_back("failed");
  }
  std::fclose(file);
  return served;
}

TEST(SortedSpill, ServesByWordRankThenScoreThenPageWhateverTheBudget) {
  ScopedWorkDir workDir;
  // In page order, as pages spill them.
  const std::string bytes = spillBytes({
      {0, 1, 1, 0, "zero in page one"},
      {1, 1, 2, 0, "one"},
      {0, 2, 3, 0, "zero, three times"},
      {2, 3, 1, 0, "two"},
      {0, 4, 1, 1, "zero in a title weighs four"},
      {0, 5, 1, 0, "zero in page five"},
      {1, 6, 2, 0, "one again, a tie"},
  });
  const std::vector<std::string> expected = {
      "2/3 two",
      "0/4 zero in a title weighs four",
      "0/2 zero, three times",
      "0/1 zero in page one",
      "0/5 zero in page five",
      "1/1 one",
      "1/6 one again, a tie",
  };
  // Whole in memory; runs of one record; runs of a few.
  for (const std::size_t budget : {std::size_t{1} << 20, std::size_t{1}, std::size_t{90}}) {
    EXPECT_EQ(sortedRecords(bytes, budget), expected) << budget;
  }
  // The runs are gone with the reader.
  EXPECT_FALSE(fileExists("run_0"));
}

TEST(SortedSpill, FailsOnARecordCutShort) {
  ScopedWorkDir workDir;
  const std::string bytes = spillBytes({{0, 1, 1, 0, "whole"}, {1, 2, 1, 0, "cut short"}});
  for (const std::size_t budget : {std::size_t{1} << 20, std::size_t{1}}) {
    const auto served = sortedRecords(bytes.substr(0, bytes.size() - 3), budget);
    ASSERT_FALSE(served.empty());
    EXPECT_EQ(served.back(), "failed") << budget;
  }
}

}  // namespace
}  // namespace vorkal::wordmill
