/*
 * Checks the converter at two levels: parseArguments, which turns an argument list into a command
 * or an error text, and runConversion, which takes such a command, reads one file and writes
 * another. Parsing is tested on strings alone; conversions work on real files in a ScopedWorkDir.
 * Each conversion is judged by three results together: the returned status, the bytes of the
 * output file and the text put into the errors string. Lost characters still count as success with
 * a warning, while a file that cannot be read or written gives status 1.
 */
#include "convert_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/system_traits.h"
#include "support/temp_dir.h"

namespace vorkal::convertcp {
namespace {

using testing::fileText;
using testing::ScopedWorkDir;
using testing::writeFile;

// An input name with a blank stays whole because it arrives as one argument. The second call shows
// that a flag may start with "-" instead of "/" and that its letter may be in either case.
TEST(ConvertCommand, ParsesTheCommandLine) {
  std::string error;
  const auto command =
      parseArguments({"1250", "65001", "/i", "in put.txt", "/o", "out.txt"}, error);
  ASSERT_TRUE(command.has_value()) << error;
  EXPECT_EQ(command->from, 1250);
  EXPECT_EQ(command->to, 65001);
  EXPECT_EQ(command->input, "in put.txt");
  EXPECT_EQ(command->output, "out.txt");
  EXPECT_TRUE(parseArguments({"65001", "54936", "-I", "a", "/O", "b"}, error).has_value());
}

// The flags have a fixed order, /i before /o, and nothing may follow the output name. An empty
// code page is reported like an unknown one, so its message ends right after the colon and blank.
TEST(ConvertCommand, RefusesWrongCommandLines) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::string errorStart;
  } cases[] = {
      {"unknown source", {"437", "65001", "/i", "a", "/o", "b"}, "unknown code page: 437"},
      {"unknown target", {"1250", "1259", "/i", "a", "/o", "b"}, "unknown code page: 1259"},
      {"not a number", {"12x0", "65001", "/i", "a", "/o", "b"}, "unknown code page: 12x0"},
      {"empty code page", {"", "65001", "/i", "a", "/o", "b"}, "unknown code page: "},
      {"flags swapped", {"1250", "65001", "/o", "a", "/i", "b"}, "usage: "},
      {"unknown flag", {"1250", "65001", "/x", "a", "/o", "b"}, "usage: "},
      {"long flag", {"1250", "65001", "/in", "a", "/o", "b"}, "usage: "},
      {"output missing", {"1250", "65001", "/i", "a"}, "usage: "},
      {"too many", {"1250", "65001", "/i", "a", "/o", "b", "c"}, "usage: "},
      {"nothing", {}, "usage: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(parseArguments(c.arguments, error).has_value());
    // With position 0, rfind can match only at the start, so this is a prefix test; the table need
    // not hold the whole usage text.
    EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    // The parser's error carries no line feed at all, unlike the errors of runConversion, which
    // end with one.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// Converts UTF-8 to the code page and back. Equal text at the end would not be enough, since a
// plain copy of the bytes would pass too; the search in the encoded file shows that the first step
// really changed the encoding.
TEST(ConvertCommand, RoundTripThroughEachCodePage) {
  const struct {
    int codePage;
    std::string text;    // UTF-8
    std::string letter;  // UTF-8
    // Bytes that must turn up in the encoded file: for 1250 the letter c5 99 has to become the
    // single byte f8. For 65001 they equal the UTF-8 bytes, as nothing changes there.
    std::string letterInCodePage;
  } cases[] = {
      {1250, "P\xc5\x99\xc3\xadli\xc5\xa1 \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd k\xc5\xaf\xc5\x88",
       "\xc5\x99", "\xf8"},
      {1251, "\xd0\xa1\xd1\x8a\xd0\xb5\xd1\x88\xd1\x8c \xd0\xb5\xd1\x89\xd1\x91 \xd0\x96",
       "\xd0\x96", "\xc6"},
      {1252, "Voil\xc3\xa0 l'\xc3\xa9t\xc3\xa9, M\xc3\xbcller, S\xc3\xb8ren, 5 \xe2\x82\xac",
       "\xe2\x82\xac", "\x80"},
      {1253, "\xce\x9e\xce\xb5\xcf\x83\xce\xba\xce\xb5\xcf\x80\xce\xac\xce\xb6\xcf\x89 \xce\xa9",
       "\xce\xa9", "\xd9"},
      {1254, "Pijamal\xc4\xb1 hasta ya\xc4\x9f\xc4\xb1z \xc5\x9fof\xc3\xb6re", "\xc4\x9f", "\xf0"},
      {1255, "\xd7\xa2\xd7\x98\xd7\x9c\xd7\xa3 \xd7\x90\xd7\x91\xd7\xa7", "\xd7\x90", "\xe0"},
      {1256, "\xd9\x86\xd8\xb5 \xd8\xad\xd9\x83\xd9\x8a\xd9\x85 \xd8\xa8", "\xd8\xa8", "\xc8"},
      {1257, "\xc4\xaelinkdama \xc5\xa1paga \xc4\x85 arb\xc5\xab\xc5\xbe\xc4\x85", "\xc4\x85",
       "\xe0"},
      // Vietnamese: tone marks that the code page writes as combining marks come back whole.
      {1258, "Ti\xe1\xba\xbfng Vi\xe1\xbb\x87t c\xc3\xb3 d\xe1\xba\xa5u \xc4\x91", "\xc4\x91",
       "\xf0"},
      {54936, "\xe6\xb1\x89\xe5\xad\x97 \xf0\x9f\x98\x80", "\xe6\xb1\x89", "\xba\xba"},
      {65001, "Gr\xc3\xbc\xc3\x9f\x65, \xd0\xbc\xd0\xb8\xd1\x80, \xe4\xb8\x96", "\xc3\xbc",
       "\xc3\xbc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    // Each case has its own work directory because all of them use the same three file names.
    ScopedWorkDir workDir;
    if (!testing::systemConverts(c.codePage)) continue;  // wine 8 has no GB18030
    const std::string text = c.text + "\r\nline two\r\n";
    writeFile("utf8.txt", text);
    std::string errors;
    EXPECT_EQ(runConversion({65001, c.codePage, "utf8.txt", "page.txt"}, errors), 0);
    const std::string encoded = fileText("page.txt");
    EXPECT_NE(encoded.find(c.letterInCodePage), std::string::npos);
    EXPECT_EQ(runConversion({c.codePage, 65001, "page.txt", "back.txt"}, errors), 0);
    EXPECT_EQ(fileText("back.txt"), text);
    // Both conversions report into the same string, so this one check also shows that no letter
    // was replaced by "?" on either way.
    EXPECT_EQ(errors, "");
  }
}

// All these cases end with status 0, even the one that loses a character. The three bytes ef bb bf
// are dropped only when the source is 65001, so UTF-8 to UTF-8 is not a mere copy; read as 1252
// they are three letters and grow to six bytes.
TEST(ConvertCommand, Conversions) {
  const struct {
    const char* name;
    int from;
    int to;
    std::string input;
    std::string output;
    // Compared whole, so an empty string means that the conversion must be silent.
    std::string errors;
  } cases[] = {
      {"unconvertible byte", 1253, 65001, "x\xaay\r\n", "x?y\r\n",
       "convertcp: warning: 1 character(s) could not be converted and became '?'\n"},
      {"byte-order mark dropped", 65001, 1250, "\xef\xbb\xbfpl\xc3\xa9", "pl\xe9", ""},
      {"byte-order mark dropped to utf-8", 65001, 65001,
       "\xef\xbb\xbf"
       "a",
       "a", ""},
      {"bom bytes in a code page are letters", 1252, 65001, "\xef\xbb\xbf",
       "\xc3\xaf\xc2\xbb\xc2\xbf", ""},
      {"empty file", 1250, 65001, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedWorkDir workDir;
    writeFile("in.txt", c.input);
    std::string errors;
    EXPECT_EQ(runConversion({c.from, c.to, "in.txt", "out.txt"}, errors), 0);
    EXPECT_EQ(fileText("out.txt"), c.output);
    EXPECT_EQ(errors, c.errors);
  }
}

TEST(ConvertCommand, FailuresLeaveNoOutput) {
  ScopedWorkDir workDir;
  writeFile("in.txt", "abc");
  // No case names this file; its text is read again after the loop to show that failed runs leave
  // other files alone.
  writeFile("old.txt", "old");
  const struct {
    const char* name;
    std::string input;
    std::string output;
  } cases[] = {
      {"missing input", "missing.txt", "out.txt"},
      {"input is a directory", ".", "out.txt"},
      {"output in a missing directory", "in.txt", "no such dir/out.txt"},
      {"output is a directory", "in.txt", "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string errors;
    EXPECT_EQ(runConversion({1250, 65001, c.input, c.output}, errors), 1);
    EXPECT_EQ(errors.rfind("convertcp: ", 0), 0u);
    // The first line feed must be the last character, which makes the message exactly one line. An
    // empty string would pass here, since both sides would be npos, but the prefix check above
    // already fails on it.
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
    EXPECT_FALSE(std::filesystem::exists("out.txt"));
  }
  EXPECT_EQ(fileText("old.txt"), "old");
  // The iterator skips "." and "..", so a name with a leading dot can only be a file left behind
  // by one of the failed runs.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file was left";
  }
}

}  // namespace
}  // namespace vorkal::convertcp
