// The built word-index program, started as the main program starts it: in "wordmill" under
// the name "zez." + site name, reading the row pages the cell renderer made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cell/cell_page_renderer.h"
#include "e2e/pty_runner.h"
#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "wordmill/index_run.h"
#include "wordmill/posting_code.h"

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
  const std::string row2 = "row =2  " + std::string(57, '-');
  writePage("f_00002.htm", {row2, "col =1  name = Title", "  ", "Apple pie", row2,
                            "col =2  name = Notes", "  ", "An apple a day",
                            "\xC4\x86"
                            "ao Stra\xC3\x9f"
                            "e \xD0\x96uk \xE4\xB8\xAD"});
  writePage("f_00003.htm",
            {"row =3  " + std::string(57, '-'), "col =1  name = Title", "  ", "APPLE tart",
             "\xC4\x87"
             "AO STRASSE \xD0\xB6UK",
             "row = row + 1 increments it on 2024-03-15"});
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

const std::vector<std::string> kExpectedEntries = {
    "03 1 i_-1.htm#03",
    "1 1 i_-1.htm#1",
    "15 1 i_-1.htm#15",
    "2024 1 i_-1.htm#2024",
    "2024-03-15 1 i_-1.htm#2024_002d03_002d15",
    "a 1 i_-1.htm#a",
    "An 1 i_-1.htm#an",
    "apple 3 i_-1.htm#apple",
    "\xC4\x87"
    "AO 2 i_-1.htm#cao",
    "day 1 i_-1.htm#day",
    "increments 1 i_-1.htm#increments",
    "it 1 i_-1.htm#it",
    "on 1 i_-1.htm#on",
    "pie 1 i_-1.htm#pie",
    "row 2 i_-1.htm#row",
    "Stra\xC3\x9F"
    "e 2 i_-1.htm#strasse",
    "tart 1 i_-1.htm#tart",
    "\xD0\xB6UK 2 i_-1.htm#_0436uk",
    "\xE4\xB8\xAD 1 i_-1.htm#_4e2d",
};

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
  EXPECT_TRUE(holds(run.output, "pages 2, distinct words 19, files written ")) << run.output;
  EXPECT_EQ(fileText("wordmill/htm_out/index.log"),
            std::regex_replace(run.output, std::regex("\r?\n"), "\r\n"));

  const auto files = results();
  EXPECT_EQ(indexEntries(files.at("index.htm")), kExpectedEntries);

  // Every word has a line on a shared word page that leads to its best page: page 2 holds
  // "apple" twice, once in its title; page 3 once, in its title. Links lead to every eighth
  // line from the first: the target at or before the word's first line.
  const std::string& words = files.at("i_-1.htm");
  EXPECT_TRUE(holds(words,
                    "<p id=\"apple\"><a href=\"page_f_00002.htm#L1\">apple</a> 3 "
                    "occurrences in 2 pages"))
      << words;
  EXPECT_TRUE(holds(files.at("page_f_00002.htm"), "<a id=L1></a><span class=caption>row =2  ---"));
  EXPECT_TRUE(holds(files.at("page_f_00002.htm"), "\nAn apple a day\n<a id=L9></a>\xC4\x86"));
  // Copies share the stylesheet and the script that opens a double-clicked word's page.
  EXPECT_TRUE(holds(files.at("page_f_00002.htm"), "<link rel=\"stylesheet\" href=\"style.css\">"));
  EXPECT_TRUE(holds(files.at("page_f_00002.htm"), "<script src=\"search/search.js\"></script>"));
  EXPECT_TRUE(holds(files.at("style.css"), ":target"));

  // A word is found in all its spellings, whatever its case and accents.
  EXPECT_TRUE(holds(words, "<p id=\"cao\"><a href=\"page_f_0000"));
  EXPECT_TRUE(holds(words,
                    "\xC4\x87"
                    "AO</a> 2 occurrences in 2 pages"));
  // A note line that looks like a caption is text; a date is a word of its own too.
  EXPECT_TRUE(holds(words, "<p id=\"increments\"><a href=\"page_f_00003.htm#L1\">"));
  EXPECT_TRUE(holds(words, "<p id=\"2024_002d03_002d15\"><a href=\"page_f_00003.htm#L1\">"));
  EXPECT_TRUE(holds(files.at("page_f_00003.htm"), "\nrow = row + 1 increments it on 2024-03-15\n"));

  // The search box's files.
  EXPECT_TRUE(holds(files.at("index.htm"), "<script src=\"search/search.js\"></script>"));
  EXPECT_TRUE(fs::exists("wordmill/htm_out/search/search.js"));
  EXPECT_TRUE(holds(fileText("wordmill/htm_out/search/w_ca.js"), R"(["cao","ćAO",2,2,1,0)"))
      << fileText("wordmill/htm_out/search/w_ca.js");

  // A form on a page of its own, which the word pages link to, searches the web on the site.
  EXPECT_TRUE(holds(words, "<a href=\"s_web.htm\">search the web</a>"));
  EXPECT_TRUE(
      holds(files.at("s_web.htm"), "<input name=\"q\" size=\"40\" value=\"site:www.shop \">"));
  EXPECT_TRUE(holds(files.at("index.htm"), "<p>Tables for everyone</p>"));
  EXPECT_TRUE(holds(files.at("i_-1.htm"), "<p>Tables for everyone</p>"));
}

TEST(WordmillProgram, ALongWordHasOneNameInEveryLink) {
  ScopedWorkDir workDir;
  layOut();
  // Too long for a file name: its name is cut and ends in a hash, which the index, the
  // word page and the search box's list (that a double-click looks up) all use.
  const std::string word(300, 'q');
  writePage("f_00004.htm",
            {"row =4  " + std::string(57, '-'), "col =1  name = Title", "  ", "long " + word});
  const auto run = runIndex(workDir);
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const std::string index = fileText("wordmill/htm_out/index.htm");
  const std::smatch found = [&] {
    std::smatch match;
    std::regex_search(index, match, std::regex("<a href=\"i_-1.htm#(q+-[0-9a-f]{16})\">q+</a>"));
    return match;
  }();
  ASSERT_FALSE(found.empty()) << index;
  const std::string name = found[1].str();
  EXPECT_TRUE(holds(fileText("wordmill/htm_out/i_-1.htm"), "<p id=\"" + name + "\">"));
  EXPECT_TRUE(holds(fileText("wordmill/htm_out/search/w_qq.js"), ",\"" + name + "\"]"));
}

/// node.js on PATH ("" when there is none): it runs the page copies' script.
std::string nodeProgram() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const fs::path candidate = fs::path(rest.substr(0, colon)) / "node";
    if (fs::is_regular_file(candidate)) return candidate.string();
    rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
  }
  return {};
}

/// Runs search/search.js as a page copy does, plays the browser for a double-click whose
/// selection is argv[3] inside the text argv[2] (script files load as <script src> would),
/// and prints where the page went.
constexpr std::string_view kDoubleClick = R"JS(
const fs = require("fs"), path = require("path"), vm = require("vm");
const [text, selected] = process.argv.slice(2);
const start = text.indexOf(selected), node = { nodeType: 3, data: text };
let onDoubleClick = null, went = "";
const page = {
  Node: { TEXT_NODE: 3 },
  URLSearchParams,
  location: { search: "", set href(to) { went = to; } },
  window: {
    getSelection: () => ({
      rangeCount: 1,
      toString: () => selected,
      getRangeAt: () => ({ startContainer: node, endContainer: node, startOffset: start,
                           endOffset: start + selected.length }),
    }),
  },
  document: {
    readyState: "complete",
    getElementById: () => null,
    addEventListener: (type, f) => { if (type === "dblclick") onDoubleClick = f; },
    createElement: () => ({}),
    head: {
      appendChild: (script) => setTimeout(() => {
        if (!fs.existsSync(script.src)) return script.onerror();
        vm.runInContext(fs.readFileSync(script.src, "utf8"), page);
        script.onload();
      }, 0),
    },
  },
};
vm.createContext(page);
vm.runInContext(fs.readFileSync("search/search.js", "utf8"), page);
onDoubleClick();
process.on("exit", () => process.stdout.write(went));
)JS";

// The calendar's page holds many rows: its first row's first cell names it, and only that
// cell's words weigh as title words.
TEST(WordmillProgram, APageOfManyRowsIsNamedByItsFirstRow) {
  ScopedWorkDir workDir;
  layOut();
  const std::string row7 = "row =7  " + std::string(57, '-');
  const std::string row8 = "row =8  " + std::string(57, '-');
  writePage("f_00007.htm",
            {row7, "col =1  name = Day", "  ", "Calendar 2024", row8, "col =1  name = Day", "  ",
             "books list", row8, "col =2  name = Notes", "  ", "books again"});
  ASSERT_EQ(runIndex(workDir).exitStatus, 0);
  EXPECT_TRUE(holds(fileText("wordmill/htm_out/page_f_00007.htm"), "<title>Calendar 2024"));
  // "books" twice, neither in the title: it ranks above "list" (once) and below "calendar"
  // (once, in the title, counting four times).
  const std::string postings = fileText("wordmill/htm_out/search/p0.js");
  const auto score = [&postings](const std::string& word) -> long {
    std::smatch match;
    const std::regex entry("\\[\"" + word + "\",\"([^\"]*)\"");
    if (!std::regex_search(postings, match, entry)) return -1;
    const auto decoded = wordmill::decodedPostings(match[1].str());
    if (!decoded || decoded->size() != 1 || decoded->front().page != 2) return -1;
    return decoded->front().score;
  };
  EXPECT_GT(score("list"), 0) << postings;
  EXPECT_GT(score("books"), score("list")) << postings;
  EXPECT_GT(score("calendar"), score("books")) << postings;
}

// What the browser selects on a double-click is not always a word the index holds: it
// leaves the sign off an amount, keeps "don't" whole and cuts a run of Chinese letters
// into dictionary words. The selections below are Chromium's (bench/wordmill_check.py
// --dblclick drives it).
TEST(WordmillProgram, ADoubleClickOpensTheWordOfTheIndexAroundTheSelection) {
  const std::string node = nodeProgram();
  if (node.empty()) GTEST_SKIP() << "no node.js to run the page's script";
  ScopedWorkDir workDir;
  layOut();
  writePage("f_00004.htm", {"row =4  " + std::string(57, '-'), "col =1  name = Title", "  ",
                            "-12,50 don't l'homme \xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD"});
  ASSERT_EQ(runIndex(workDir).exitStatus, 0);
  writeFile("wordmill/htm_out/click.js", std::string(kDoubleClick));
  struct Case {
    std::string text, selected, opened;
  };
  const std::vector<Case> cases = {
      {"An apple a day", "apple", "i_-1.htm#apple"},
      {"\xC4\x86"
       "ao Stra\xC3\x9F"
       "e",
       "\xC4\x86"
       "ao",
       "i_-1.htm#cao"},
      // A word the index holds wins over the compound around it.
      {"on 2024-03-15", "2024", "i_-1.htm#2024"},
      {"(-12,50)", "12,50", "i_-1.htm#_002d12_002c50"},
      {"don't", "don't", "i_-1.htm#don"},
      {"l'homme", "l'homme", "i_-1.htm#homme"},
      {"\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD", "\xE6\x9D\xB1\xE4\xBA\xAC",
       "i_-1.htm#_6771_4eac_90fd"},
      {"nowhere", "nowhere", ""},
  };
  for (const Case& c : cases) {
    const auto click = runWithPipes({{node, "click.js", c.text, c.selected},
                                     workDir.path() + "/wordmill/htm_out",
                                     sealedEnvironment(workDir.path())},
                                    "");
    ASSERT_EQ(click.exitStatus, 0) << click.errors;
    EXPECT_EQ(click.output, c.opened) << c.selected << " in " << c.text;
  }
}

/// Runs the search box of index.htm on the query argv[2] (script files load as <script src>
/// would), presses "more results" argv[3] times and prints the summary, then each result
/// with the marked parts of its line in brackets.
constexpr std::string_view kAsk = R"JS(
const fs = require("fs"), vm = require("vm");
const [query, clicks] = process.argv.slice(2);
let pending = 0;
function element(tag) {
  return {
    tag, children: [], text: "", listeners: {},
    appendChild(child) { this.children.push(child); return child; },
    addEventListener(type, f) { this.listeners[type] = f; },
    get textContent() { return this.text + this.children.map((c) => c.textContent).join(""); },
    set textContent(value) { this.text = String(value); this.children = []; },
  };
}
function shown(e) {
  if (e.tag === undefined) return e.textContent;
  const inner = e.text + e.children.map(shown).join("");
  return e.tag === "mark" ? "[" + inner + "]" : inner;
}
const found = { query: Object.assign(element("input"), { value: query }), suggestions: element("div"),
                summary: element("p"), results: element("ol"), search: element("form") };
const page = {
  URLSearchParams, location: { search: "" }, window: {}, Node: { TEXT_NODE: 3 },
  document: {
    readyState: "complete",
    getElementById: (id) => found[id] || null,
    createElement: element,
    createTextNode: (text) => ({ textContent: text }),
    addEventListener: () => {},
    head: {
      appendChild: (script) => { ++pending; setTimeout(() => {
        --pending;
        if (!fs.existsSync(script.src)) return script.onerror();
        vm.runInContext(fs.readFileSync(script.src, "utf8"), page);
        script.onload();
      }, 0); },
    },
  },
};
vm.createContext(page);
vm.runInContext(fs.readFileSync("search/search.js", "utf8"), page);
function settled(then) { setTimeout(() => (pending ? settled(then) : then()), 1); }
let left = Number(clicks || 0);
function report() {
  const more = found.results.children.find((li) => li.className === "more");
  if (more && left-- > 0) {
    more.children[0].listeners.click({ preventDefault() {} });
    return settled(report);
  }
  let out = shown(found.summary) + "\n";
  for (const li of found.results.children) out += shown(li) + "\n";
  process.stdout.write(out);
}
settled(report);
)JS";

/// A row page of one title cell (empty for none) and one notes cell of some lines.
void writeRowPage(unsigned row, const std::string& title, const std::vector<std::string>& notes) {
  char name[16];
  std::snprintf(name, sizeof name, "f_%05u.htm", row);
  const std::string caption = "row =" + std::to_string(row) + "  " + std::string(57, '-');
  std::vector<std::string> document = {
      caption, "col =1  name = Title", "  ", title.empty() ? "  " : title,
      caption, "col =2  name = Notes", "  "};
  document.insert(document.end(), notes.begin(), notes.end());
  writePage(name, document);
}

/// The answer of the search box to a query, after pressing "more results" `clicks` times.
std::string ask(const std::string& node, const ScopedWorkDir& workDir, const std::string& query,
                int clicks = 0) {
  const auto run = runWithPipes({{node, "ask.js", query, std::to_string(clicks)},
                                 workDir.path() + "/wordmill/htm_out",
                                 sealedEnvironment(workDir.path())},
                                "");
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  return run.output;
}

// What the search box answers: the pages in order of rank, a phrase only where its words
// stand together, words the pages lack named with the nearest words of the index.
TEST(WordmillProgram, TheSearchBoxFindsWhatTheQueryMeans) {
  const std::string node = nodeProgram();
  if (node.empty()) GTEST_SKIP() << "no node.js to run the search box";
  ScopedWorkDir workDir;
  layOut();
  writeRowPage(4, "GNU General Public License version 2",
               {"This program is free software under the gnu general public license."});
  // A long page holds every word of the licence's name, many times, but apart.
  std::vector<std::string> copyright;
  for (int i = 0; i < 40; ++i) {
    copyright.push_back(
        "The public part of this general file names GNU tools and a license for "
        "each library we ship, line " +
        std::to_string(i));
  }
  writeRowPage(5, "OpenLDAP copyright", copyright);
  writeRowPage(6, "Patterns", {"A regular expression matches text."});
  writeRowPage(
      7, "Checks",
      {"regular checks of each expression", "regular checks, expression", "the package checks"});
  writeRowPage(8, "", {"orphan notes about a package"});
  writeRowPage(9, "Memo",
               {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\xA1\xE3\x83\xA2"});
  writeRowPage(10, "Release", {"released on 2022-10-18.18 at noon"});
  writeRowPage(11, "Dates", {"due 2022-10-18 today, 18 left"});
  ASSERT_EQ(runIndex(workDir).exitStatus, 0);
  // The word page leads to a row whose first cell is empty as to any other.
  std::string wordPages;
  for (int n = 1; fs::exists("wordmill/htm_out/i_-" + std::to_string(n) + ".htm"); ++n) {
    wordPages += fileText("wordmill/htm_out/i_-" + std::to_string(n) + ".htm");
  }
  EXPECT_TRUE(holds(wordPages, "<p id=\"orphan\"><a href=\"page_f_00008.htm#L1\">orphan</a>"));
  writeFile("wordmill/htm_out/ask.js", std::string(kAsk));
  struct Case {
    std::string query;
    std::string answer;  // its first lines
  };
  const std::vector<Case> cases = {
      {"\"regular expression\"",
       "1 page\nPatterns (row 6) \u2026A [regular expression] matches text.\u2026\n"},
      // Unquoted, the words standing together rank first.
      {"regular expression", "2 pages\nPatterns (row 6)"},
      // A long page does not win by its size.
      {"gnu general public license", "2 pages\nGNU General Public License version 2 (row 4)"},
      {"pakage", "No page holds \"pakage\". Did you mean package?\n"},
      {"gnu pakage", "No page holds \"pakage\". Did you mean package?\n"},
      {"\"public general\"", "No page holds \"public general\".\n"},
      {"package -orphan", "1 page\nChecks (row 7) \u2026the [package] checks\u2026\n"},
      // A row whose first cell is empty is named by its number.
      {"orphan", "1 page\nrow 8 (row 8) \u2026[orphan] notes about a package\u2026\n"},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
       "1 page\nMemo (row 9) "
       "\u2026[\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E]\xE3\x81\xAE\xE3\x83\xA1\xE3\x83\xA2\u2026\n"},
      // A date is found where more digits follow it; only the date is marked.
      {"2022-10-18",
       "2 pages\nDates (row 11) \u2026due [2022-10-18] today, 18 left\u2026\n"
       "Release (row 10) \u2026released on [2022-10-18].18 at noon\u2026\n"},
  };
  for (const Case& c : cases) {
    const std::string answer = ask(node, workDir, c.query);
    EXPECT_EQ(answer.substr(0, c.answer.size()), c.answer) << c.query << ":\n" << answer;
  }
}

TEST(WordmillProgram, TheSearchBoxShowsFiftyResultsAtATime) {
  const std::string node = nodeProgram();
  if (node.empty()) GTEST_SKIP() << "no node.js to run the search box";
  ScopedWorkDir workDir;
  layOut();
  for (unsigned row = 100; row < 155; ++row) writeRowPage(row, "Filler", {"common words"});
  ASSERT_EQ(runIndex(workDir).exitStatus, 0);
  writeFile("wordmill/htm_out/ask.js", std::string(kAsk));
  const auto lines = [](const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
  };
  const std::string first = ask(node, workDir, "common");
  EXPECT_EQ(first.substr(0, 9), "55 pages\n");
  EXPECT_EQ(lines(first), 1 + 50 + 1) << first;
  EXPECT_TRUE(holds(first, "\nmore results\n")) << first;
  const std::string all = ask(node, workDir, "common", 1);
  EXPECT_EQ(lines(all), 1 + 55) << all;
  EXPECT_FALSE(holds(all, "more results")) << all;
}

// A word finds its inflected forms, in English and in the language of each page; the pages
// holding the word as asked come first, and a phrase keeps to the words as written.
TEST(WordmillProgram, TheSearchBoxFindsTheInflectedForms) {
  const std::string node = nodeProgram();
  if (node.empty()) GTEST_SKIP() << "no node.js to run the search box";
  ScopedWorkDir workDir;
  layOut();
  writeRowPage(1, "Builds", {"Each build has one dependency on the compiler."});
  writeRowPage(2, "Packages", {"The dependencies of a package are listed."});
  writeRowPage(3, "Seznam", {"Tento soubor je v adres\xC3\xA1\xC5\x99i a je pro spr\xC3\xA1vce."});
  writeRowPage(4, "Obsah",
               {"Obsah souboru je pro u\xC5\xBE"
                "ivatele a je v k\xC3\xB3"
                "dov\xC3\xA1n\xC3\xAD UTF-8."});
  writeRowPage(5, "Other", {"An unrelated depot of pages."});
  ASSERT_EQ(runIndex(workDir).exitStatus, 0);
  writeFile("wordmill/htm_out/ask.js", std::string(kAsk));
  struct Case {
    std::string query;
    std::string answer;  // its first lines
  };
  const std::vector<Case> cases = {
      {"dependency",
       "2 pages\nBuilds (row 1) \u2026Each build has one [dependency] on the compiler.\u2026\n"
       "Packages (row 2) \u2026The [dependencies] of a package are listed.\u2026\n"},
      {"dependencies", "2 pages\nPackages (row 2)"},
      {"soubor", "2 pages\nSeznam (row 3)"},
      {"souboru", "2 pages\nObsah (row 4)"},
      {"package dependency", "1 page\nPackages (row 2)"},
      {"\"dependencies\"", "1 page\nPackages (row 2)"},
      {"dependency -package", "1 page\nBuilds (row 1)"},
  };
  for (const Case& c : cases) {
    const std::string answer = ask(node, workDir, c.query);
    EXPECT_EQ(answer.substr(0, c.answer.size()), c.answer) << c.query << ":\n" << answer;
  }
}

TEST(WordmillProgram, ASecondRunWaitsWhileTheFirstHoldsTheLock) {
  ScopedWorkDir workDir;
  layOut();
  auto held = FileLock::take("wordmill/index.lock", FileLock::Wait::kNo);
  ASSERT_TRUE(held);
  EXPECT_FALSE(FileLock::take("wordmill/index.lock", FileLock::Wait::kNo));
  held.reset();
  EXPECT_TRUE(FileLock::take("wordmill/index.lock", FileLock::Wait::kNo));
}

TEST(WordmillProgram, APageNameTooLongForAFileIsShortened) {
  ScopedWorkDir workDir;
  layOut();
  const std::string longName(240, 'n');
  fs::copy_file("wordmill/htm_in/f_00002.htm", "wordmill/htm_in/" + longName + ".htm");
  const auto run = runIndex(workDir);
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_TRUE(
      holds(fileText("wordmill/htm_out/search/g0.js"), "[\"" + longName.substr(0, 150) + "-"));
  bool copied = false;
  for (const auto& entry : fs::directory_iterator("wordmill/htm_out")) {
    const std::string name = entry.path().filename().string();
    copied = copied || (name.starts_with("page_" + longName.substr(0, 150) + "-") &&
                        name.size() == 5 + 150 + 1 + 16 + 4);
  }
  EXPECT_TRUE(copied);
}

TEST(WordmillProgram, ASecondRunWritesTheSameFiles) {
  ScopedWorkDir workDir;
  layOut("zez.https.shop");
  ASSERT_EQ(runIndex(workDir, "zez.https.shop").exitStatus, 0);
  const auto first = results();
  EXPECT_TRUE(holds(first.at("s_web.htm"), "value=\"site:https://shop \""));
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
    EXPECT_TRUE(holds(fileText("wordmill/wordmill.log"), "pages 0, distinct words 0,"));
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
  EXPECT_TRUE(holds(fileText("wordmill/htm_out/i_-1.htm"),
                    "<p id=\"dobro\"><a href=\"page_f_00004.htm#L1\">"));
  EXPECT_TRUE(holds(fileText("wordmill/htm_out/page_f_00004.htm"),
                    "<a id=L1></a>Ko\xEF\xBF\xBD\xEF\xBF\xBD"));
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
  // The old index.log stays with the old index: wordmill.log beside it says why.
  EXPECT_TRUE(holds(fileText("wordmill/wordmill.log"), "wordmill_index: cannot write htm_out: "))
      << fileText("wordmill/wordmill.log");
}

}  // namespace
}  // namespace vorkal::testing
