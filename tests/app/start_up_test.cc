#include "app/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/program_end.h"
#include "support/fakes.h"
#include "support/program_end_of.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

using testing::FixedClock;
using testing::RecordingProcesses;
using testing::ScopedWorkDir;
using testing::ScriptedConsole;

const std::string kConsent = "Do you accept the terms of use?\n\n<1> yes, continue\n<2> no, end\n";
const std::string kNotesMenu = "----------------------------\n\n<1> continue\n<2> end\n";
const std::string kMainMenu =
    "---------------------------\n<1> editing table\n<2> creating a table\n<8> exit, end\n";
// Consent, notes, then code page 1 through the selection.
const std::string kToMainMenu =
    "11"
    "3"
    "1\n";

// Runs the program on a script in a fresh working directory.
struct StartUpRun {
  StartUpRun(std::string script, std::string invocationName)
      : console(std::move(script)),
        session{{}, console, processes, clock, std::move(invocationName)} {
    end = testing::programEndOf([&] { ProgramStart(session); }).value_or(end);
  }
  const std::string& transcript() const { return console.transcript(); }
  int count(const std::string& text) const {
    int found = 0;
    for (auto at = transcript().find(text); at != std::string::npos;
         at = transcript().find(text, at + 1)) {
      ++found;
    }
    return found;
  }
  bool startsWith(const std::string& text) const { return transcript().rfind(text, 0) == 0; }
  bool endsWith(const std::string& text) const {
    return transcript().size() >= text.size() &&
           transcript().compare(transcript().size() - text.size(), text.size(), text) == 0;
  }

  ScopedWorkDir workDir;
  ScriptedConsole console;
  RecordingProcesses processes;
  FixedClock clock;
  Session session;
  ProgramEnd end{-1, "did not end"};
};

TEST(StartUp, ShowsIdentitySiteAndInformation) {
  StartUpRun run(kToMainMenu + "8", "/opt/shop/www.shop");
  EXPECT_TRUE(
      run.startsWith("vorkal_free_01_007\n\n/opt/shop/www.shop\nwww.shop\n\n/opt/shop/www.shop\n\n"
                     "====================================\n\nTHE PROGRAM IS A SCHEDULER"))
      << run.transcript();
  EXPECT_NE(run.transcript().find("Program name:vorkal_free_01_007.exe\n"), std::string::npos);
  EXPECT_NE(run.transcript().find("Terms of use:\n\n\n\n\n\n\n\n\nInfo: "), std::string::npos);
  EXPECT_NE(run.transcript().find("====================================\n" + kConsent),
            std::string::npos);
  EXPECT_EQ(run.session.state.siteAddress, "www.shop");
  EXPECT_EQ(run.session.state.defaultColumnWidth, 12);
  EXPECT_EQ(run.session.state.columnWidth, 12);
  EXPECT_EQ(run.session.state.rowNumberWidth, 11);
  EXPECT_EQ(run.session.state.codePage, "1250");
}

TEST(StartUp, RecordsTheWorkingDirectory) {
  StartUpRun run(kToMainMenu + "8", "www.shop");
  const std::string directory = std::filesystem::current_path().string();
  EXPECT_EQ(testing::fileText("cur_dir.txt"), directory + "\r\n");
  EXPECT_EQ(run.session.state.workDir, directory);
  EXPECT_NE(run.transcript().find(kConsent + "\n" + directory +
                                  "\n---------------------------\nFONT CONSOLAS"),
            std::string::npos);
  EXPECT_NE(run.transcript().find(kNotesMenu + "\n\n---------------------------\n"
                                               "Select language code\n"),
            std::string::npos);
}

TEST(StartUp, EndingOnAStartUpScreen) {
  const struct {
    const char* name;
    std::string script;
    std::string lastPrinted;
    int exitCode;
  } cases[] = {
      {"2 refuses the terms", "2", kConsent, 0},
      {"other keys wait at the terms", "x\r8\x1b[B", kConsent, 3},
      {"2 at the notes", "12", kNotesMenu, 0},
      {"other keys wait at the notes", "1x\r", kNotesMenu, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartUpRun run(c.script, "www.shop");
    EXPECT_EQ(run.end.exitCode, c.exitCode);
    EXPECT_TRUE(run.endsWith(c.lastPrinted)) << run.transcript();
    EXPECT_EQ(run.count("The End"), 0);
  }
}

TEST(StartUp, ANameWithoutASiteShowsTheRenamingInstructions) {
  const struct {
    std::string script;
    int exitCode;
  } cases[] = {{"1", 0}, {"2\rx\x1b[A1", 0}, {"2\rx8", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    StartUpRun run(c.script, "/usr/local/bin/vorkal_free_01_007");
    EXPECT_EQ(run.end.exitCode, c.exitCode);
    EXPECT_TRUE(run.startsWith(
        "vorkal_free_01_007\n\n/usr/local/bin/vorkal_free_01_007\n\n"
        "----------------------------\n"
        "The program creates Google search queries that point to (your) website, which "
        "is summarized in the program name.\n"
        "Therefore, you must rename the program according to the name of (your) "
        "website, but the condition is that the\nnew program name begins with www..."))
        << run.transcript();
    EXPECT_TRUE(
        run.endsWith("BE CAREFUL AND COPY AND RENAME THE PROGRAM ACCORDING TO THE "
                     "INSTRUCTIONS!\nInfo: https://www.vorkal.example.com\n"
                     "----------------------------\n\n<1> = continue and end\n"))
        << run.transcript();
    EXPECT_EQ(run.session.state.siteAddress, "");
  }
}

TEST(StartUp, MainMenu) {
  {
    SCOPED_TRACE("8 ends with The End");
    StartUpRun run(kToMainMenu + "8", "www.shop");
    EXPECT_EQ(run.end.exitCode, 0);
    EXPECT_TRUE(run.endsWith("Windows codepage = Windows-1250\nActive code page: 1250\n\n" +
                             kMainMenu + "The End\n"))
        << run.transcript();
  }
  {
    SCOPED_TRACE("other keys do nothing");
    StartUpRun run(kToMainMenu + "x\r9\x1b[A\x1b[6~0 8", "www.shop");
    EXPECT_EQ(run.end.exitCode, 0);
    EXPECT_EQ(run.count(kMainMenu), 1);
    EXPECT_TRUE(run.endsWith(kMainMenu + "The End\n")) << run.transcript();
  }
}

}  // namespace
}  // namespace vorkal
