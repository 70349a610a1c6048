// The built converter, run as the program runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/pty_runner.h"
#include "support/temp_dir.h"

namespace vorkal::testing {
namespace {

// The arguments are taken by value because the program's own path goes in front of them, as the
// first entry of the command line. Standard input is empty.
ProgramRun convertcp(const ScopedWorkDir& workDir, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), VORKAL_CONVERTCP_PATH);
  return runWithPipes({arguments, workDir.path(), sealedEnvironment(workDir.path())}, "");
}

// The only newline must be the last character. The test for empty text is needed: size() - 1 would
// wrap round to npos, which is also what find returns, and no output would count as a line.
bool isOneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

TEST(ConvertcpProgram, ConvertsAFile) {
  const struct {
    const char* name;
    const char* from;
    const char* to;
    std::string input;
    std::string output;
    bool warned;
  } cases[] = {
      {"to utf-8", "1250", "65001", "p\xf8\xedli\x9a\r\n", "p\xc5\x99\xc3\xadli\xc5\xa1\r\n",
       false},
      {"from utf-8 with a byte-order mark", "65001", "1251", "\xef\xbb\xbf\xd0\x96", "\xc6", false},
      {"a byte the source cannot map", "1253", "65001", "x\xaay", "x?y", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedWorkDir workDir;
    writeFile("in put.txt", c.input);
    // Both names hold a blank, so each must reach the program as a single argument.
    const auto run = convertcp(workDir, {c.from, c.to, "/i", "in put.txt", "/o", "out put.txt"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(fileText("out put.txt"), c.output);
    EXPECT_EQ(run.output, "");
    // A byte without a mapping becomes "?" and still exits with 0; only the warning on standard
    // error tells it from a full conversion.
    if (c.warned) {
      EXPECT_TRUE(isOneLine(run.errors)) << run.errors;
      EXPECT_NE(run.errors.find("warning"), std::string::npos) << run.errors;
    } else {
      EXPECT_EQ(run.errors, "");
    }
  }
}

TEST(ConvertcpProgram, FailsWithOneLineAndNoOutput) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
  } cases[] = {
      {"missing input", {"1250", "65001", "/i", "missing.txt", "/o", "out.txt"}},
      {"unwritable output", {"1250", "65001", "/i", "in.txt", "/o", "gone/out.txt"}},
      {"unknown code page", {"866", "65001", "/i", "in.txt", "/o", "out.txt"}},
      {"no arguments", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedWorkDir workDir;
    // Written for every case, so the unknown code page cannot fail for lack of input. Neither
    // missing.txt nor the directory gone is ever created.
    writeFile("in.txt", "abc");
    const auto run = convertcp(workDir, c.arguments);
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_FALSE(run.timedOut);
    EXPECT_TRUE(isOneLine(run.errors)) << run.errors;
    // rfind from position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(run.errors.rfind("convertcp: ", 0), 0u) << run.errors;
    EXPECT_FALSE(std::filesystem::exists("out.txt"));
    EXPECT_EQ(fileText("in.txt"), "abc");
  }
}

}  // namespace
}  // namespace vorkal::testing
