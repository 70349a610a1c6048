/*
 * Checks what the program answers to its command line before it starts. The reply is empty when
 * the program should run; otherwise it carries the text, the stream to use and the exit code.
 * Build details are passed in, so the version text can be tested for systems that convert all,
 * some or none of the code pages. The help text is also checked for its layout.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vorkal {
namespace {

// Holds all eleven code pages, so its version text has no line about pages that are not converted.
const BuildInfo kBuild{
    "1.2.3", {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 54936, 65001}, "iconv"};

TEST(CommandLine, NoArgumentsStartTheProgram) {
  EXPECT_FALSE(commandLineReply({}, kBuild).has_value());
}

TEST(CommandLine, HelpAndVersionPrintTheirTextAndEndWithZero) {
  const auto help = commandLineReply({"--help"}, kBuild);
  ASSERT_TRUE(help.has_value());
  EXPECT_EQ(help->text, helpText());
  EXPECT_FALSE(help->toErrors);
  EXPECT_EQ(help->exitCode, 0);

  const auto version = commandLineReply({"--version"}, kBuild);
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(version->text,
            "vorkal_free_01_007 1.2.3\n"
            "code pages: 1250 1251 1252 1253 1254 1255 1256 1257 1258 54936 65001\n"
            "converter: iconv\n");
  EXPECT_FALSE(version->toErrors);
  EXPECT_EQ(version->exitCode, 0);
}

// An option counts only when it stands alone and is spelled exactly so. If the first argument is a
// known option, the second is named as the unknown one; otherwise the first is. In the last case
// the escape character and the line feed each become "?".
TEST(CommandLine, AnyOtherArgumentGetsOneLineOnStandardErrorAndTwo) {
  const struct {
    std::vector<std::string> arguments;
    std::string named;  // the argument the line names
  } cases[] = {
      {{"-h"}, "\"-h\""},
      {{"--HELP"}, "\"--HELP\""},
      {{"--help=all"}, "\"--help=all\""},
      {{"plan.csv"}, "\"plan.csv\""},
      {{""}, "\"\""},
      {{"--help", "plan.csv"}, "\"plan.csv\""},
      {{"--version", "--help"}, "\"--help\""},
      {{"x", "--help"}, "\"x\""},
      // An argument cannot steer the terminal or add a line.
      {{"a\x1b[2J\nb"}, "\"a?[2J?b\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    const auto reply = commandLineReply(c.arguments, kBuild);
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->toErrors);
    EXPECT_EQ(reply->exitCode, 2);
    EXPECT_EQ(reply->text, "vorkal_free_01_007: unknown argument " + c.named +
                               " (the program takes --help or --version alone)\n");
  }
}

TEST(CommandLine, VersionNamesTheCodePagesThisSystemCannotConvert) {
  const BuildInfo wine{"1.2.3",
                       {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 65001},
                       "the code page functions of Windows"};
  EXPECT_EQ(versionText(wine),
            "vorkal_free_01_007 1.2.3\n"
            "code pages: 1250 1251 1252 1253 1254 1255 1256 1257 1258 65001\n"
            "converter: the code page functions of Windows\n"
            "not converted on this system: 54936\n");
  // An empty list is printed as "none", and all eleven pages then appear as not converted.
  EXPECT_EQ(versionText({"1.2.3", {}, "iconv"}),
            "vorkal_free_01_007 1.2.3\ncode pages: none\nconverter: iconv\n"
            "not converted on this system: 1250 1251 1252 1253 1254 1255 1256 1257 1258 54936 "
            "65001\n");
}

TEST(CommandLine, HelpFitsAnEightyColumnTerminalAndNamesWhatAUserSets) {
  const std::string help = helpText();
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    // At most 79 characters, so no line touches the last column of the terminal.
    EXPECT_LT(line.size(), 80u) << line;
    EXPECT_EQ(line.find('\t'), std::string::npos) << line;
  }
  for (const char* named : {"www.", "VORKAL_AD_URL", "VISUAL", "EDITOR", "VORKAL_FILE_MANAGER",
                            "convertcp", "wordmill_", "f_<time>.csv"}) {
    EXPECT_NE(help.find(named), std::string::npos) << named;
  }
  // Every menu's keys start in one column, continuation lines included.
  const auto keys = help.find("Keys (");
  ASSERT_NE(keys, std::string::npos);
  // The key list begins on the line after the "Keys (" heading and ends at the first empty line.
  std::istringstream keyLines(help.substr(help.find('\n', keys) + 1));
  for (std::string line; std::getline(keyLines, line) && !line.empty();) {
    // The length is asserted first because the checks below read index 17.
    ASSERT_GT(line.size(), 17u) << line;
    // The keys start at index 17, with a blank before them. The key list test cuts the help lines
    // at the same index, so moving this column means changing both.
    EXPECT_NE(line[17], ' ') << line;
    EXPECT_EQ(line[16], ' ') << line;
  }
}

}  // namespace
}  // namespace vorkal
