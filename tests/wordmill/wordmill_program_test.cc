// The built word-index program, started as the main program starts it: in "wordmill" under
// the name "zez." + site name, reading the row pages the cell renderer made.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cell/cell_page_renderer.h"
#include "e2e/pty_runner.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "wordmill/index_run.h"

namespace vorkal::testing {
namespace {

namespace fs = std::filesystem;

void writePage(const std::string& name, const std::vector<std::string>& document) {
  std::string page;
  for (const auto& line : renderCellDocument(document).pageLines) page += line + "\r\n";
  writeFile("wordmill/htm_in/" + name, page);
}

/// Two row pages with known words, the advertisement extract beside "wordmill", and the
/// program in "wordmill" under its start name.
void layOut(const std::string& startName = "zez.www.shop") {
  fs::create_directories("wordmill/htm_in");
  writePage("f_00002.htm", {"row =2  ------", "col =1  name = Title", "  ", "Apple pie",
                            "row =2  ------", "col =2  name = Notes", "  ", "An apple a day",
                            "\xC4\x86"
                            "ao Stra\xC3\x9f"
                            "e \xD0\x96uk \xE4\xB8\xAD"});
  writePage("f_00003.htm", {"row =3  ------", "col =1  name = Title", "  ", "APPLE tart",
                            "\xC4\x87"
                            "AO STRASSE \xD0\xB6UK"});
  writeFile("oglasi.txt", "---------- OGLASI\r\n<p>Tables for <b>everyone</b></p>\r\n");
  fs::copy_file(VORKAL_WORDMILL_PATH, "wordmill/" + startName);
  fs::permissions("wordmill/" + startName, fs::perms::owner_all);
}

ProgramRun runIndex(const ScopedWorkDir& workDir, const std::string& startName = "zez.www.shop") {
  const std::string directory = workDir.path() + "/wordmill";
  return runWithPipes({{"./" + startName}, directory, sealedEnvironment(workDir.path())}, "");
}

/// Every file of htm_out but the log, whose summary holds the time taken.
std::map<std::string, std::string> results() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator("wordmill/htm_out")) {
    const std::string name = entry.path().filename().string();
    if (name != "index.log") files[name] = fileText(entry.path().string());
  }
  return files;
}

/// The words of an index page, each with its word page and count.
std::vector<std::string> indexEntries(const std::string& page) {
  std::vector<std::string> entries;
  const std::regex entry("<a href=\"(i_[^\"]+)\">([^<]+)</a> ([0-9]+)<br>");
  for (std::sregex_iterator it(page.begin(), page.end(), entry), end; it != end; ++it) {
    entries.push_back((*it)[2].str() + " " + (*it)[3].str() + " " + (*it)[1].str());
  }
  return entries;
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(WordmillProgram, IndexesTheRowPages) {
  ScopedWorkDir workDir;
  layOut();
  const auto run = runIndex(workDir);
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(holds(run.output, "for the site www.shop")) << run.output;
  EXPECT_TRUE(holds(run.output, "pages 2, distinct words 10, files written 24, seconds "))
      << run.output;
  EXPECT_EQ(fileText("wordmill/htm_out/index.log"),
            std::regex_replace(run.output, std::regex("\r?\n"), "\r\n"));

  const auto files = results();
  EXPECT_EQ(indexEntries(files.at("index.htm")),
            (std::vector<std::string>{"a 1 i_a.htm", "an 1 i_an.htm", "apple 3 i_apple.htm",
                                      "day 1 i_day.htm", "pie 1 i_pie.htm",
                                      "strasse 2 i_strasse.htm", "tart 1 i_tart.htm",
                                      "\xC4\x87"
                                      "ao 2 i__0107ao.htm",
                                      "\xD0\xB6uk 2 i__0436uk.htm", "\xE4\xB8\xAD 1 i__4e2d.htm"}));

  const std::string& apple = files.at("i_apple.htm");
  const std::regex place("href=\"(page_f_0000[0-9].htm#L[0-9]+)\"");
  std::vector<std::string> places;
  for (std::sregex_iterator it(apple.begin(), apple.end(), place), end; it != end; ++it) {
    places.push_back((*it)[1].str());
  }
  EXPECT_EQ(places, (std::vector<std::string>{"page_f_00002.htm#L4", "page_f_00002.htm#L8",
                                              "page_f_00003.htm#L4"}));
  EXPECT_TRUE(holds(files.at("page_f_00002.htm"),
                    "<a id=\"L8\"></a><span data-i=\"an\">An</span> "
                    "<span data-i=\"apple\">apple</span>"));

  // A non-ASCII word has a safe name and is found in both its spellings.
  const std::string& ciao = files.at("i__0107ao.htm");
  EXPECT_TRUE(holds(ciao, "page_f_00002.htm#L9"));
  EXPECT_TRUE(holds(ciao, "page_f_00003.htm#L5"));
  EXPECT_TRUE(holds(files.at("page_f_00003.htm"),
                    "<span data-i=\"_0107ao\">\xC4\x87"
                    "AO</span>"));
  EXPECT_TRUE(holds(files.at("page_f_00003.htm"), "<a href=\"i__0107ao.htm\">"));

  EXPECT_TRUE(
      holds(files.at("s_apple.htm"), "https://www.google.com/search?q=apple+site%3Awww.shop"));
  EXPECT_TRUE(holds(files.at("index.htm"), "<p>Tables for everyone</p>"));
  EXPECT_TRUE(holds(apple, "<p>Tables for everyone</p>"));
}

TEST(WordmillProgram, ASecondRunWritesTheSameFiles) {
  ScopedWorkDir workDir;
  layOut("zez.https.shop");
  ASSERT_EQ(runIndex(workDir, "zez.https.shop").exitStatus, 0);
  const auto first = results();
  EXPECT_TRUE(holds(first.at("s_tart.htm"), "site%3Ahttps%3A%2F%2Fshop"));
  ASSERT_EQ(runIndex(workDir, "zez.https.shop").exitStatus, 0);
  EXPECT_EQ(results(), first);
  EXPECT_FALSE(fs::exists("wordmill/htm_out.new"));
  EXPECT_FALSE(fs::exists("wordmill/htm_out.old"));
}

TEST(WordmillProgram, SaysSoWhenThereAreNoPages) {
  for (const bool folderExists : {true, false}) {
    SCOPED_TRACE(folderExists ? "empty htm_in" : "no htm_in");
    ScopedWorkDir workDir;
    layOut();
    fs::remove_all("wordmill/htm_in");
    if (folderExists) fs::create_directory("wordmill/htm_in");
    const auto run = runIndex(workDir);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_TRUE(holds(run.output, "pages 0, distinct words 0, files written 2,")) << run.output;
    EXPECT_TRUE(holds(fileText("wordmill/htm_out/index.htm"), "No pages were found in htm_in"));
  }
}

TEST(WordmillProgram, IndexesAPageThatIsNotUtf8AndNamesIt) {
  ScopedWorkDir workDir;
  layOut();
  writeFile("wordmill/htm_in/f_00004.htm",
            "<pre>\r\nKo\xB9\xE8"
            "ek dobro\r\n</pre>\r\n");
  const auto run = runIndex(workDir);
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_TRUE(holds(fileText("wordmill/htm_out/index.log"),
                    "page f_00004.htm: bytes that are not UTF-8 were replaced"));
  EXPECT_FALSE(holds(fileText("wordmill/htm_out/index.log"), "f_00002.htm"));
  EXPECT_TRUE(holds(fileText("wordmill/htm_out/i_dobro.htm"), "page_f_00004.htm#L1"));
  EXPECT_TRUE(holds(fileText("wordmill/htm_out/page_f_00004.htm"),
                    "<span data-i=\"ko\">Ko</span>\xEF\xBF\xBD\xEF\xBF\xBD"));
}

TEST(WordmillProgram, AFailedRunKeepsThePreviousResults) {
  SKIP_WITHOUT_FILE_SIZE_LIMIT();
  ScopedWorkDir workDir;
  layOut();
  ASSERT_EQ(runIndex(workDir).exitStatus, 0);
  const auto before = results();
  std::ostringstream out;
  std::ostringstream errors;
  int status;
  {
    FileSizeLimit fullDisk(300);
    status = wordmill::runWordIndex({workDir.path() + "/wordmill", "zez.www.shop"}, out, errors);
  }
  EXPECT_NE(status, 0);
  EXPECT_EQ(errors.str().rfind("wordmill_index: cannot write htm_out: ", 0), 0u) << errors.str();
  EXPECT_EQ(errors.str().find('\n'), errors.str().size() - 1);
  EXPECT_EQ(results(), before);
  EXPECT_FALSE(fs::exists("wordmill/htm_out.new"));
}

}  // namespace
}  // namespace vorkal::testing
