#include "platform/console_posix.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/input_ended.h"
#include "platform/keys.h"

namespace vorkal {
namespace {

// For its life, standard input reads `input` from a pipe and standard output and error go
// to temporary files, as when the program runs on a script.
class ScriptedStdio {
 public:
  explicit ScriptedStdio(const std::string& input) {
    std::fflush(stdout);
    std::fflush(stderr);
    for (int fd : {0, 1, 2}) saved_[fd] = ::dup(fd);
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    EXPECT_EQ(::write(pipe[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(pipe[1]);
    ::dup2(pipe[0], 0);
    ::close(pipe[0]);
    out_ = std::tmpfile();
    err_ = std::tmpfile();
    ::dup2(::fileno(out_), 1);
    ::dup2(::fileno(err_), 2);
  }
  ~ScriptedStdio() {
    for (int fd : {0, 1, 2}) {
      ::dup2(saved_[fd], fd);
      ::close(saved_[fd]);
    }
    std::fclose(out_);
    std::fclose(err_);
  }
  ScriptedStdio(const ScriptedStdio&) = delete;
  ScriptedStdio& operator=(const ScriptedStdio&) = delete;

  /// What was written to standard output so far.
  std::string output() const {
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = ::pread(::fileno(out_), chunk, sizeof chunk, static_cast<off_t>(text.size()))) >
           0) {
      text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
  }

 private:
  int saved_[3] = {-1, -1, -1};
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

TEST(PosixConsole, TypedTextAndKeysArriveInTheChosenCodePage) {
  const struct {
    const char* name;
    int codePage;
    std::string typed;      // UTF-8, as a terminal sends it
    std::string line;       // what the program gets
    std::string printed;    // what the program prints
    std::string displayed;  // what reaches the terminal
  } cases[] = {
      {"central european", 1250, "\xc3\xa9\xc4\x8d", "\xe9\xe8", "\xe8\xe9!", "\xc4\x8d\xc3\xa9!"},
      {"cyrillic", 1251, "\xd0\x96", "\xc6", "\xc6", "\xd0\x96"},
      {"chinese", 54936, "\xe6\xb1\x89", "\xba\xba", "\xba\xba", "\xe6\xb1\x89"},
      {"a letter the code page lacks", 1250,
       "\xd0\x96"
       "a",
       "?a", "a", "a"},
      // GB18030 encodes the C1 controls too; U+009B would open a terminal escape sequence.
      {"a control character of the code page", 54936, "a", "a", "\x81\x30\x83\x37x", "?x"},
      {"no code page yet: bytes pass", 0, "\xc3\xa9", "\xc3\xa9", "\xe9", "\xe9"},
      {"utf-8", 65001, "\xc3\xa9", "\xc3\xa9", "\xc3\xa9", "\xc3\xa9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedStdio stdio(c.typed + "\n" + c.typed);
    PosixConsole console;
    console.setCodePage(c.codePage);
    EXPECT_EQ(console.readLine(), c.line);
    // The same text as single keys: one key per character.
    for (std::size_t at = 0; at < c.line.size();) {
      const std::string key = console.readKey();
      EXPECT_EQ(key, c.line.substr(at, key.size()));
      at += std::max<std::size_t>(key.size(), 1);
    }
    console.print(c.printed);
    console.flush();
    // The typed line is echoed as it was typed, the printed text converted.
    EXPECT_EQ(stdio.output(), c.typed + "\n" + c.displayed);
  }
}

TEST(PosixConsole, ExtendedKeysArriveAsTwoCharacterKeys) {
  ScriptedStdio stdio("\x1b[Bq\n");
  PosixConsole console;
  EXPECT_EQ(console.readKey(), keys::extended(keys::kDown));
  EXPECT_EQ(console.readKey(), "q");
  EXPECT_EQ(console.readKey(), "\r");
  EXPECT_THROW(console.readKey(), InputEnded) << "the input did not end";
}

TEST(PosixConsole, OutputIsSentBeforeEveryRead) {
  ScriptedStdio stdio("k");
  PosixConsole console;
  console.print("menu\n");
  console.clearScreen();
  console.print("prompt");
  console.readKey();
  EXPECT_EQ(stdio.output(), "menu\n\x1b[2J\x1b[Hprompt");
}

TEST(PosixConsole, SizeComesFromTheEnvironmentWithoutATerminal) {
  ScriptedStdio stdio("");
  const char* saved[2] = {std::getenv("COLUMNS"), std::getenv("LINES")};
  const std::string savedText[2] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : ""};
  PosixConsole console;
  ::setenv("COLUMNS", "42", 1);
  ::setenv("LINES", "30", 1);
  EXPECT_EQ(console.size().columns, 42);
  EXPECT_EQ(console.size().rows, 30);
  ::setenv("COLUMNS", "wide", 1);
  ::unsetenv("LINES");
  EXPECT_EQ(console.size().columns, 80);
  EXPECT_EQ(console.size().rows, 25);
  // Values too large for any screen, or for an int, are clamped: no line of gigabytes.
  ::setenv("COLUMNS", "99999999999", 1);
  ::setenv("LINES", "2147483647", 1);
  EXPECT_EQ(console.size().columns, kMaxConsoleColumns);
  EXPECT_EQ(console.size().rows, kMaxConsoleRows);
  for (int i = 0; i < 2; ++i) {
    const char* name = i == 0 ? "COLUMNS" : "LINES";
    saved[i] ? ::setenv(name, savedText[i].c_str(), 1) : ::unsetenv(name);
  }
}

}  // namespace
}  // namespace vorkal
