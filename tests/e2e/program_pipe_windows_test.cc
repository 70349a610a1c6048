// The Windows program run whole on piped input: start-up, a table opened, a cell edited in
// an outside editor (a command script), and the table saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/pty_runner.h"
#include "support/temp_dir.h"

namespace vorkal::testing {
namespace {

namespace fs = std::filesystem;

// The savings of a run: the one table file saved under a time stamp.
std::string savedTable() {
  std::string saved;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("f_") && name.ends_with(".csv")) saved = name;
  }
  return saved;
}

TEST(ProgramPipeRun, EditsACellInTheEditorAndSavesTheTable) {
  ScopedWorkDir workDir;
  writeFile("plan.csv", "Name;Text\r\nrow;old text\r\nnext;kept\r\n");
  writeFile("editor.cmd", "@echo new text>%1\r\n");
  auto launch = installProgram(workDir.path(), "www.shop");
  // The setting is a command line: the script's path, which holds a blank, in quotes.
  launch.environment.push_back("EDITOR=\"" + (fs::path(workDir.path()) / "editor.cmd").string() +
                               "\"");
  const std::string keys =
      // consent, code page 1250, main menu: the table chooser, the only table
      "11"
      "3"
      "1\n"
      "13"
      "1\n"
      // the grid: down to row 2, right to column 2, the cell to the editing loop
      "\x1b[B\x1b[C\r"
      // edit it; back in the grid, return; save, any key, exit, end
      "1\r9k89";
  const auto run = runWithPipes(launch, keys);
  ASSERT_EQ(run.failure, "") << run.output;
  EXPECT_EQ(run.exitStatus, 0) << run.output << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(run.output.ends_with("The End\n")) << run.output;
  const std::string saved = savedTable();
  ASSERT_NE(saved, "") << run.output;
  // Each line of a document ends with two blanks in its cell.
  EXPECT_EQ(fileText(saved), "Name;Text\r\nrow;new text  \r\nnext;kept\r\n");
}

}  // namespace
}  // namespace vorkal::testing
