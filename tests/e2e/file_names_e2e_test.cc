// The built program in a folder whose name is not ASCII, on a table whose name is not ASCII
// either: the cell edited in an outside editor, the table saved with its page, copied under a
// typed name, and handed to the word index. On Linux and on Windows (under wine).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "e2e/pty_runner.h"
#include "platform/file_paths.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace vorkal::testing {
namespace {

namespace fs = std::filesystem;

const std::string kFolder = "mapa \xC5\xBEute";            // "mapa žute"
const std::string kCasa = "\xC4\x8D\x61\xC5\xA1\x61.csv";  // "čaša.csv"
const std::string kCaj = "\xC4\x8D\x61j";                  // "čaj"

// The one table file saved under a time stamp, or "".
std::string savedTable() {
  std::string saved;
  for (const auto& name : listFiles(".")) {
    if (name.starts_with("f_") && name.ends_with(".csv")) saved = name;
  }
  return saved;
}

// An editor that writes "new text" into the file it is given; the command that starts it.
std::string installEditor(const std::string& folder) {
#ifdef _WIN32
  EXPECT_FALSE(writeFileAtomically("editor.cmd", "@echo new text>%1\r\n"));
  return "\"" + folder + "\\editor.cmd\"";
#else
  (void)folder;
  EXPECT_FALSE(writeFileAtomically("fake editor", "#!/bin/sh\necho 'new text' > \"$1\"\n"));
  fs::permissions("fake editor", fs::perms::owner_all);
  return "'./fake editor'";
#endif
}

TEST(FileNamesRun, ATableWithAnAccentedNameInAnAccentedFolderIsEditedSavedCopiedAndIndexed) {
  ScopedWorkDir workDir;
  ASSERT_TRUE(makeDirectory(kFolder));
  std::error_code error;
  fs::current_path(systemPath(kFolder), error);
  ASSERT_FALSE(error) << error.message();
  const std::string folder = currentDirectory();
  ASSERT_FALSE(writeFileAtomically(kCasa, "Name;Text\r\nrow;old text\r\nnext;kept\r\n"));
  auto launch = installProgram(folder, "www.shop");
  launch.environment.push_back("EDITOR=" + installEditor(folder));
  const std::string keys =
      // consent, code page 1250, main menu: the table chooser, its list, the only table
      "1131\n1131\n"
      // the grid: down to row 2, right to column 2, the cell to the editing loop
      "\x1b[B\x1b[C\r"
      // edit it; back in the grid, return; save, any key
      "1\r9k"
      // copy under a name typed as a terminal sends it (UTF-8), any key; the hand-off, any key
      "2" +
      kCaj + "\nk3k";
  const auto run = runWithPipes(launch, keys);
  ASSERT_EQ(run.failure, "") << run.output;
  EXPECT_EQ(run.exitStatus, 0) << run.output << run.errors;
  EXPECT_EQ(run.output.find("not started"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("could not"), std::string::npos) << run.output;
  // The chooser lists the table in code page 1250, which a Linux terminal gets as UTF-8.
#ifdef _WIN32
  const std::string listed = "        1  \xE8\x61\x9A\x61.csv";
#else
  const std::string listed = "        1  " + kCasa;
#endif
  EXPECT_NE(run.output.find(listed), std::string::npos) << run.output;

  const std::string edited = "Name;Text\r\nrow;new text  \r\nnext;kept\r\n";
  const std::string saved = savedTable();
  ASSERT_NE(saved, "") << run.output;
  EXPECT_EQ(readWholeFile(saved), edited);
  EXPECT_TRUE(fileExists(saved.substr(0, saved.size() - 4) + ".htm"));
  EXPECT_EQ(readWholeFile(kCaj + ".csv"), edited) << run.output;
  // The hand-off wrote a page per row for the word index, in the folder's wordmill/.
  EXPECT_FALSE(listFiles("wordmill/htm_in").empty()) << run.output;
}

// The same key script gives the same files on both systems: names Windows refuses are refused
// at once, and characters the code page lacks are named and asked for again.
TEST(FileNamesRun, TypedNamesAreRefusedUpFrontAndAskedForAgain) {
  ScopedWorkDir workDir;
  const auto launch = installProgram(currentDirectory(), "www.shop");
  const std::string keys =
      // consent, code page 1250, the new table menu: "a中" refused, then "ab"; one column,
      // "c中" refused, then "c"
      "1131\n21a\xE4\xB8\xAD\nab\n1\nc\xE4\xB8\xAD\nc\n"
      // repeat with names Windows refuses, each "table name is wrong"; then back to the menu
      "11Tab\tName\n11a?b\n11nul\n11con.txt\n2";
  const auto run = runWithPipes(launch, keys);
  ASSERT_EQ(run.failure, "") << run.output;
  EXPECT_EQ(run.exitStatus, 3) << run.output << run.errors;  // the script ended
  std::vector<std::string> tables;
  for (const auto& name : listFiles(".")) {
    if (name.ends_with(".csv")) tables.push_back(name);
  }
  EXPECT_EQ(tables, std::vector<std::string>{"ab.csv"}) << run.output;
  EXPECT_EQ(readWholeFile("ab.csv"), "c\r\n \r\n");
  const auto occurrences = [&run](const std::string& text) {
    std::size_t count = 0;
    for (auto at = run.output.find(text); at != std::string::npos;
         at = run.output.find(text, at + 1)) {
      ++count;
    }
    return count;
  };
  EXPECT_EQ(occurrences("The answer holds characters that code page 1250 does not have:"), 2u)
      << run.output;
  EXPECT_EQ(occurrences("table name is wrong"), 4u) << run.output;
}

}  // namespace
}  // namespace vorkal::testing
