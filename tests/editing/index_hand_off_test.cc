/*
 * Runs the index hand-off on small tables and checks what it leaves on disk: a page per row beside
 * the table and in wordmill/htm_in, the cell.edit document files of the last page, and the copied
 * word-index program. A test constructs a FlowFixture first, because every path after it is
 * relative to the working directory, then opens a table, feeds the key script "k" and calls
 * handOffEnd. Only after that are the files, the transcript and fixture.processes.calls read. Old
 * input pages are removed in the background, so a check that the removal has ended must call
 * awaitBackgroundRemoval first.
 */
#include "editing/index_hand_off.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/background_removal.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "support/flow_fixture.h"
#include "support/program_end_of.h"

namespace vorkal {
namespace {

namespace fs = std::filesystem;
using testing::fileText;
using testing::FlowFixture;
using testing::programEndOf;
using testing::writeFile;

// How the hand-off ends the program, as the program's top ends it when the hand-off says
// so; nullopt when it returned to the save/copy menu.
std::optional<ProgramEnd> handOffEnd(Session& s, int columnCount) {
  // A true result becomes a thrown ProgramEnd with exit code 0, which programEndOf hands back as a
  // value. A false result throws nothing here and leaves the optional empty, so ASSERT_TRUE on it
  // checks that the flow did not go back to the menu.
  return programEndOf([&] {
    if (IndexHandOff(s, columnCount)) throw ProgramEnd{0, {}};
  });
}

// The parentheses matter: with braces this would be a list of two characters, code 57 ('9') and
// '-', instead of 57 dashes.
const std::string kRowRule(57, '-');

// A program file: `name` and the system's program ending.
void writeProgram(const std::string& name, const std::string& script) {
  const std::string file = name + executableSuffix();
  writeFile(file, script);
  // Replaces the whole permission set, so the file gets the owner's execute bit that a freshly
  // written text file lacks; without it the hand-off names the program as not executable instead
  // of starting it.
  fs::permissions(file, fs::perms::owner_all);
}

std::vector<std::string> sortedFiles(const std::string& directory) {
  auto names = listFiles(directory);
  // Makes the comparisons independent of the order in which the directory is read. The row numbers
  // in page names are padded to five digits, so byte order is also row order.
  std::sort(names.begin(), names.end());
  return names;
}

// A fingerprint of a file's bytes: its size and FNV-1a hash.
std::string fingerprint(const std::string& path) {
  const std::string bytes = fileText(path);
  // The 64-bit FNV offset basis; an empty file keeps it and gives "0:cbf29ce484222325".
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char byte : bytes) {
    // The cast keeps a byte such as 0xC6 from being sign-extended where char is signed, which
    // would flip the upper bits and give another hash per platform. The product wraps modulo 2^64,
    // as the hash expects.
    hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
  }
  // Room for the longest result: 20 digits of size, the colon, 16 hex digits and the terminator
  // make 38.
  char text[48];
  std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(),
                static_cast<unsigned long long>(hash));
  return text;
}

// Every file a hand-off leaves, with the fingerprint of its bytes.
std::map<std::string, std::string> handOffFiles() {
  // The keys keep the directory prefix, so a page beside the table and its input page of the same
  // name stay two entries.
  std::map<std::string, std::string> files;
  for (const auto& name : sortedFiles("wordmill/htm_in")) {
    files["wordmill/htm_in/" + name] = fingerprint("wordmill/htm_in/" + name);
  }
  for (const auto& name : sortedFiles(".")) {
    // The filter leaves out the table's own files and whatever else the fixture or the flow puts
    // in the working directory.
    if (isIndexPageName(name) || name.starts_with("cell.edit")) files[name] = fingerprint(name);
  }
  return files;
}

// The bytes of every file the hand-off leaves stay as they were when each page went through
// the document file, its copy and the renderer one after another: row pages with headings,
// markup and links, and a calendar of headed notes, blank rows and dates.
TEST(IndexHandOff, LeavesTheSameFilesWithTheSameBytes) {
  const std::string marker = "Calendar 2024 (do not delete, do not copy, do not modify)";
  const std::vector<Row> rows{{"Title", "Text"},
                              {"plan", "1. first  1.1 under it  2. second  text <b> & more"},
                              {"  ", ""},
                              {"link", "see http://example.com/x  and  file:///tmp/y"}};
  std::vector<Row> calendar = rows;
  // Each row is taken by value, so it can be moved on into the calendar table. These eight rows
  // follow the first four, which puts the marker on row 5 and the last date on row 12.
  for (Row row : std::vector<Row>{{marker, ""},
                                  {"", ""},
                                  {"2024.01.01  ", "Mon"},
                                  {"  plain note", "  "},
                                  {"2024.01.02", "Tue"},
                                  {"3. headed", "3.1 part  4. next  row = caption-like"},
                                  {"   ", "  "},
                                  {"2024.01.03", "Wed"}}) {
    calendar.push_back(std::move(row));
  }
  // Values are "size:hash". The entries repeat on purpose: a page equals its input page,
  // cell.edit.copy.txt equals cell.edit.txt, and cell.edit_indent.htm equals the page made last,
  // here f_00004.htm.
  const std::map<std::string, std::string> rowsOnly{
      {"cell.edit.copy.txt", "237:a504d904cd1be679"},
      {"cell.edit.txt", "237:a504d904cd1be679"},
      {"cell.edit_indent.htm", "552:f03867e4d0c3f5eb"},
      {"cell.edit_indent.txt", "235:6c332b8b4c480a11"},
      {"f_00002.htm", "602:8aa50b9a26c15d7b"},
      {"f_00003.htm", "444:2ca65636be65f920"},
      {"f_00004.htm", "552:f03867e4d0c3f5eb"},
      {"wordmill/htm_in/f_00002.htm", "602:8aa50b9a26c15d7b"},
      {"wordmill/htm_in/f_00003.htm", "444:2ca65636be65f920"},
      {"wordmill/htm_in/f_00004.htm", "552:f03867e4d0c3f5eb"}};
  // The pages of rows 2 to 4 keep the fingerprints they have without a calendar. Rows 5 to 12 add
  // the single page f_00012.htm, and the cell.edit files now belong to it.
  const std::map<std::string, std::string> withCalendar{
      {"cell.edit.copy.txt", "629:c783c5db7e2a0bff"},
      {"cell.edit.txt", "629:c783c5db7e2a0bff"},
      {"cell.edit_indent.htm", "982:c168acff81ea33f6"},
      {"cell.edit_indent.txt", "645:635fee48527b4ae7"},
      {"f_00002.htm", "602:8aa50b9a26c15d7b"},
      {"f_00003.htm", "444:2ca65636be65f920"},
      {"f_00004.htm", "552:f03867e4d0c3f5eb"},
      {"f_00012.htm", "982:c168acff81ea33f6"},
      {"wordmill/htm_in/f_00002.htm", "602:8aa50b9a26c15d7b"},
      {"wordmill/htm_in/f_00003.htm", "444:2ca65636be65f920"},
      {"wordmill/htm_in/f_00004.htm", "552:f03867e4d0c3f5eb"},
      {"wordmill/htm_in/f_00012.htm", "982:c168acff81ea33f6"}};
  const std::pair<const std::vector<Row>*, const std::map<std::string, std::string>*> cases[] = {
      {&rows, &rowsOnly}, {&calendar, &withCalendar}};
  for (const auto& [table, expected] : cases) {
    SCOPED_TRACE(table->size());
    FlowFixture fixture;
    fixture.openTable(*table);
    Session& s = fixture.start("k");
    ASSERT_TRUE(handOffEnd(s, 2));
    const auto files = handOffFiles();
    // The maps are compared whole, so a missing or an additional file fails as surely as a changed
    // byte.
    EXPECT_EQ(files, *expected);
  }
}

// The pages of the hand-off before are gone when the removal off the user's path has ended;
// an old page beside the table is replaced, and one of a row the table no longer has stays.
TEST(IndexHandOff, RemovesThePagesOfTheHandOffBefore) {
  FlowFixture fixture;
  fixture.openTable({{"N"}, {"a"}, {"b"}});
  fs::create_directories("wordmill/htm_in");
  // Rows 2 and 3 exist in the table and get new pages under these names; 4 to 9 have no successor
  // and must disappear.
  for (int row = 2; row <= 9; ++row) writeFile("wordmill/htm_in/" + indexPageName(row), "old");
  writeFile("f_00002.htm", "old beside");
  writeFile("f_00009.htm", "old beside, no such row now");
  Session& s = fixture.start("k");
  ASSERT_TRUE(handOffEnd(s, 1));
  awaitBackgroundRemoval();
  EXPECT_EQ(sortedFiles("wordmill/htm_in"),
            (std::vector<std::string>{"f_00002.htm", "f_00003.htm"}));
  std::vector<std::string> inIndexDirectory;
  // listFiles leaves directories out, so the iterator is used here: it would also show a directory
  // of old pages set aside next to htm_in.
  for (const auto& entry : fs::directory_iterator("wordmill")) {
    inIndexDirectory.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(inIndexDirectory, std::vector<std::string>{"htm_in"});
  EXPECT_EQ(fileText("f_00002.htm"), fileText("wordmill/htm_in/f_00002.htm"));
  EXPECT_EQ(fileText("f_00009.htm"), "old beside, no such row now");
}

// The scheme's "://" becomes a dot, a later slash an underscore, and blanks around the site are
// dropped; "zez." goes in front and the system's program ending behind.
TEST(IndexHandOff, StartNameIsTheSiteInItsNameForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"www.shop", "zez.www.shop"},
      {"https://shop", "zez.https.shop"},
      {"http://shop.example", "zez.http.shop.example"},
      {"www.tools/planner", "zez.www.tools_planner"},  // a directory in the program's name
      {" www.x ", "zez.www.x"},
  };
  for (const auto& [site, name] : cases) {
    SCOPED_TRACE(site);
    EXPECT_EQ(indexStartName(site), std::string(name) + executableSuffix());
  }
}

TEST(IndexHandOff, GivesEveryRowAPageAndStartsTheLastIndexProgram) {
  FlowFixture fixture;
  fixture.openTable(
      {{"Name", "Note"}, {"r2", "first  second"}, {"r3", ""}, {"r4", "x"}, {"r5", "y"}});
  writeProgram("wordmill_a", "#!/bin/sh\n");
  writeProgram("wordmill_b", "#!/bin/sh\n");
  // Sorts after wordmill_b, so a choice by the beginning of the name alone would take it as the
  // last program.
  writeFile("wordmill_c.txt", "not a program");
  fs::create_directories("wordmill/htm_in");
  writeFile("wordmill/htm_in/f_00009.htm", "from an earlier hand-off");
  Session& s = fixture.start("k");
  s.state.siteAddress = "https://shop";

  const auto end = handOffEnd(s, 2);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->exitCode, 0);
  const std::vector<std::string> pages{"f_00002.htm", "f_00003.htm", "f_00004.htm", "f_00005.htm"};
  // Checked without awaiting the background removal: the earlier f_00009.htm must be out of the
  // input directory as soon as the hand-off returns.
  EXPECT_EQ(sortedFiles("wordmill/htm_in"), pages);
  for (const auto& page : pages) EXPECT_EQ(fileText(page), fileText("wordmill/htm_in/" + page));
  EXPECT_FALSE(fileExists("f_00001.htm"));
  // The document file is overwritten page by page, so only row 5 is left in it: for each column
  // two heading lines, a blank one and the cell.
  EXPECT_EQ(readLines("cell.edit.txt"),
            (std::vector<std::string>{"row =5  " + kRowRule, "col =1  name = Name", "  ", "r5",
                                      "row =5  " + kRowRule, "col =2  name = Note", "  ", "y"}));
  // Two spaces inside a cell become a line break on the page.
  EXPECT_NE(fileText("f_00002.htm").find("\r\nfirst\r\nsecond\r\n"), std::string::npos);

  const std::string exe = executableSuffix();
  EXPECT_EQ(readLines("exe_files.txt"),
            (std::vector<std::string>{"wordmill_a" + exe, "wordmill_b" + exe}));
  EXPECT_EQ(fileText("zez.https.shop" + exe), "#!/bin/sh\n");
  EXPECT_TRUE(isExecutableFile("wordmill/zez.https.shop" + exe));
  // The recorded call has the absolute path of the copy in wordmill, and wordmill as the directory
  // to run in.
  EXPECT_EQ(fixture.processes.calls.back(),
            "detached " + currentDirectory() + "/wordmill/zez.https.shop" + exe + " in wordmill");
  const std::string& out = fixture.console->transcript();
  EXPECT_NE(out.find("wordmill_b" + exe + "\n\n============ INDEXING RESULTS ===========\n"),
            std::string::npos);
  EXPECT_TRUE(out.ends_with("<...> any key to continue and end\n"));
}

// Rows 2 to 4 get a page each, while everything from the marker in row 5 down to row 10 shares
// f_00010.htm.
TEST(IndexHandOff, GivesTheCalendarOnePageNamedAfterTheLastRow) {
  FlowFixture fixture;
  const std::string marker = "Calendar 2024 (do not delete, do not copy, do not modify)";
  fixture.openTable({{"Date", "Day"},
                     {"a", "one"},
                     {"b", ""},
                     {"c", ""},
                     {marker, ""},
                     {"", ""},
                     {"2024.01.01  ", "Mon"},
                     {"note for the first", "x  y"},
                     {"   ", "  "},
                     {"2024.01.02  ", "Tue"}});
  Session& s = fixture.start("k");
  ASSERT_TRUE(handOffEnd(s, 2));
  EXPECT_EQ(sortedFiles("wordmill/htm_in"),
            (std::vector<std::string>{"f_00002.htm", "f_00003.htm", "f_00004.htm", "f_00010.htm"}));
  const std::string dashes(28, '-');
  // A date row is written as a dash line and its cells joined by one space: "2024.01.01  " and
  // "Mon" give three spaces between them. The note in row 8 keeps its row and column headings, and
  // the blank row 9 adds nothing.
  EXPECT_EQ(readLines("cell.edit.txt"), (std::vector<std::string>{"row =5  " + kRowRule,
                                                                  "col =1  name = Date",
                                                                  "  ",
                                                                  marker,
                                                                  "row =5  " + kRowRule,
                                                                  "col =2  name = Day",
                                                                  "  ",
                                                                  "  ",
                                                                  dashes,
                                                                  "2024.01.01   Mon",
                                                                  "  ",
                                                                  "row =8  " + kRowRule,
                                                                  "col =1  name = Date",
                                                                  "note for the first",
                                                                  "row =8  " + kRowRule,
                                                                  "col =2  name = Day",
                                                                  "x",
                                                                  "y",
                                                                  dashes,
                                                                  "2024.01.02   Tue",
                                                                  "  "}));
  // No index program: the results screen comes all the same, saying why nothing started.
  EXPECT_NE(fixture.console->transcript().find(
                "The word-index program was not started: no word-index program"),
            std::string::npos);
}

TEST(IndexHandOff, AWordIndexProgramWithoutTheExecuteBitIsNamed) {
  if (*executableSuffix() != '\0') GTEST_SKIP() << "programs are known by their ending here";
  FlowFixture fixture;
  fixture.openTable({{"N"}, {"x"}});
  writeFile("wordmill_index", "#!/bin/sh\n");
  // Read and write only, set explicitly so that the missing execute bit does not depend on how
  // writeFile creates files. The hand-off still runs to its end and only reports the reason.
  std::filesystem::permissions(
      "wordmill_index", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  Session& s = fixture.start("k");
  ASSERT_TRUE(handOffEnd(s, 1));
  EXPECT_TRUE(fixture.transcript().contains(
      "The word-index program was not started: wordmill_index is not executable (it lacks the "
      "execute permission)"));
}

TEST(IndexHandOff, PagesAreUtf8) {
  FlowFixture fixture;
  fixture.openTable({{"N"}, {"\xC6"}});  // code page 1250: "Ć"
  Session& s = fixture.start("k");
  ASSERT_TRUE(handOffEnd(s, 1));
  // The byte C6 is U+0106, which UTF-8 writes as C4 86; the line ends on both sides make sure that
  // nothing else stands on that line.
  EXPECT_NE(fileText("f_00002.htm").find("\r\n\xC4\x86\r\n"), std::string::npos);
}

TEST(IndexHandOff, ALongCellReachesItsPageWholeThoughUtf8MakesItLonger) {
  FlowFixture fixture;
  // 3,000 bytes in code page 1250, 6,000 in UTF-8: more than a stored item may hold.
  fixture.openTable({{"N"}, {std::string(3000, '\xC6')}});
  Session& s = fixture.start("k");
  ASSERT_TRUE(handOffEnd(s, 1));
  std::string wholeCell;
  for (int i = 0; i < 3000; ++i) wholeCell += "\xC4\x86";
  // Searching for the cell between two line ends fails if it was cut short or broken over several
  // lines.
  EXPECT_NE(fileText("f_00002.htm").find("\r\n" + wholeCell + "\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vorkal
