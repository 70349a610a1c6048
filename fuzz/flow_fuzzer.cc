// The whole program in-process on a script of random keys: start-up screens, the table
// chooser, the grid and the editing loop over a small table, with an editor that writes
// part of the input. A run ends where the script ends (or the program ends earlier).
//
// Input: byte 0 chooses where the keys start (the first screen, or the first table's grid)
// and the console size; then the keys; after a NUL byte, what the editor writes.
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "app/start_up.h"
#include "support/file_size_limit.h"
#include "support/flow_fixture.h"

namespace {

using namespace vorkal;
namespace support = vorkal::testing;

// Consent, notes, code page 1250, the main menu's "editing table", the first table.
constexpr std::string_view kToTheGrid = "1133\n131\n";

constexpr ConsoleSize kSizes[] = {{80, 25}, {40, 9}, {132, 50}, {1, 1}};

void writeTables() {
  std::string table =
      "Date;Task;Note\r\n2024.01.05;\xE8"
      "aj;\"first\"\r\n";
  for (int row = 3; row <= 30; ++row) {
    table += "day " + std::to_string(row) + ";task " + std::to_string(row) + "  line 2;" +
             std::to_string(row * 10) + "\r\n";
  }
  support::writeFile("plan.csv", table);
  support::writeFile("Plan.CSV", "a;b\r\n1;2\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Keeps every run small: a write beyond 4 MB fails as on a full disk, so a huge row count
  // ends in the program's failure message instead of filling the disk.
  static support::FileSizeLimit limit(4 << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = std::min(input.find('\0'), input.size());
  std::string script(input.substr(0, split));
  const std::string editorText(input.substr(std::min(split + 1, input.size())));
  if (data[0] & 1) script.insert(0, kToTheGrid);

  support::FlowFixture fixture("www.fuzz");
  writeTables();
  fixture.processes.onEdit = [&](const std::string& file) {
    std::ofstream(file, std::ios::binary) << editorText;
    return 0;
  };
  fixture.start(script, kSizes[(data[0] >> 1) % std::size(kSizes)]);
  fixture.run(ProgramStart);
  return 0;
}
