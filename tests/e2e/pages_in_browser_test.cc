// The pages the program writes, opened in headless Chromium: cell texts made to break out
// of their links or their cells run no handler, and every line reads as the text it holds.
// Skipped where no chromium is installed (scripts/test.sh installs it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cell/cell_page_renderer.h"
#include "e2e/pty_runner.h"
#include "editing/index_hand_off.h"
#include "export/table_page.h"
#include "page/html_page.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

namespace fs = std::filesystem;

// chromium on PATH ("" when there is none).
std::string chromiumProgram() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const fs::path candidate = fs::path(rest.substr(0, colon)) / "chromium";
    if (fs::is_regular_file(candidate)) return candidate.string();
    rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
  }
  return {};
}

// The page's document after loading and running its scripts and handlers, as Chromium
// serializes it; a fresh profile, nothing fetched from the network.
std::string loadedDocument(const std::string& chromium, const std::string& page) {
  const std::string home = fs::absolute("browser home").string();
  fs::create_directories(home);
  testing::ProgramLaunch launch;
  launch.argv = {chromium,
                 "--headless",
                 "--no-sandbox",
                 "--disable-gpu",
                 "--disable-quic",
                 "--no-first-run",
                 "--disable-background-networking",
                 "--disable-component-update",
                 "--disable-sync",
                 "--user-data-dir=" + fs::absolute("browser profile").string(),
                 "--virtual-time-budget=3000",
                 "--dump-dom",
                 "file://" + fs::absolute(page).string()};
  launch.directory = fs::current_path().string();
  launch.environment = testing::sealedEnvironment(home);
  launch.timeout = std::chrono::seconds(120);
  const auto run = testing::runWithPipes(launch, "");
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  return run.output;
}

std::string decodedEntity(std::string_view entity) {
  if (entity == "&lt;") return "<";
  if (entity == "&gt;") return ">";
  if (entity == "&amp;") return "&";
  if (entity == "&quot;") return "\"";
  if (entity == "&nbsp;") return " ";
  return std::string(entity);
}

// The text a reader sees of the serialized markup `html` between `open` and `close`: tags
// dropped (a ">" inside a quoted attribute value ends none), entities decoded, split into
// lines with the blanks at their ends removed; blank lines are dropped when `dropBlank`.
std::vector<std::string> textLines(const std::string& html, std::string_view open,
                                   std::string_view close, bool dropBlank) {
  const auto start = html.find(open);
  const auto end = html.rfind(close);
  if (start == std::string::npos || end == std::string::npos || end < start) return {};
  std::string text;
  for (std::size_t i = start + open.size(); i < end;) {
    if (html[i] == '<') {
      char quote = 0;
      for (++i; i < end && (quote != 0 || html[i] != '>'); ++i) {
        if (quote == 0 && (html[i] == '"' || html[i] == '\'')) {
          quote = html[i];
        } else if (html[i] == quote) {
          quote = 0;
        }
      }
      ++i;
    } else if (html[i] == '&' && html.find(';', i) != std::string::npos) {
      const auto semicolon = html.find(';', i);
      text += decodedEntity(std::string_view(html).substr(i, semicolon + 1 - i));
      i = semicolon + 1;
    } else {
      text += html[i++];
    }
  }
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    auto lineEnd = text.find('\n', from);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    std::string line = text.substr(from, lineEnd - from);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (!(dropBlank && line.find_first_not_of(" \t") == std::string::npos)) {
      lines.push_back(line);
    }
    from = lineEnd + 1;
  }
  return lines;
}

std::vector<std::string> withoutEndBlanks(std::vector<std::string> lines) {
  for (auto& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  return lines;
}

// Cells that tried to break out of the links made of their addresses, of a quoted
// attribute, or of their cell; each sets data-pwned on the page's body when it gets to run.
const std::vector<std::string> kPayloads = {
    "http://a/file:///x/autofocus/onfocus=document.body.setAttribute('data-pwned','nest')//",
    "see http://a/file:///x/autofocus/onfocus=document.body.setAttribute('data-pwned','n2')// "
    "and file:///y",
    "file:///x/http://a/autofocus/onfocus=document.body.setAttribute('data-pwned','file')//",
    "http://a\"autofocus onfocus=\"document.body.setAttribute('data-pwned','quote')",
    "http://a<img src=x onerror=document.body.setAttribute('data-pwned','img')>",
    "<img src=x onerror=document.body.setAttribute('data-pwned','tag')>",
    "&lt;img src=x onerror=document.body.setAttribute('data-pwned','entity')&gt;",
    "</pre><img src=x onerror=document.body.setAttribute('data-pwned','pre')>",
    "1. heading "
    "http://a/file:///x/autofocus/onfocus=document.body.setAttribute('data-pwned','h')//",
};

// What a payload that ran left: the attribute it set (the payloads' text holds the name
// followed by a quote, never by "=").
constexpr const char* kRan = "data-pwned=";

TEST(PagesInBrowser, CellTextsRunNothingAndEveryLineIsWhole) {
  const std::string chromium = chromiumProgram();
  if (chromium.empty()) GTEST_SKIP() << "no chromium to open the pages in";
  testing::ScopedWorkDir workDir;

  // The page of a row handed to the word index, each payload a line of its document.
  std::string cell;
  for (const auto& payload : kPayloads) cell += (cell.empty() ? "" : "  ") + payload;
  const RenderedDocument rendered =
      renderCellDocument(rowDocument(2, {"plain", cell}, {"Title", "Note"}, true));
  ASSERT_EQ(writeRenderedPage(rendered, "row.htm", Durability::noFlush), std::nullopt);
  const std::string rowPage = loadedDocument(chromium, "row.htm");
  EXPECT_EQ(rowPage.find(kRan), std::string::npos) << rowPage;
  EXPECT_EQ(textLines(rowPage, "<pre>", "</pre>", false), withoutEndBlanks(rendered.textLines))
      << rowPage;

  // The table page: every payload in a cell of its own, in a plain column and in a
  // web_link column (cells there hold no double quote: a table's cells cannot).
  std::string table = "<html><head><meta charset=\"utf-8\"></head><body><table>\r\n";
  std::vector<std::string> expected;
  int rowNumber = 1;
  for (const auto& payload : kPayloads) {
    ++rowNumber;
    const std::string link = payload.find('"') == std::string::npos ? payload : "x";
    appendTablePageRow(table, rowNumber, {payload, link}, {false, true});
    const std::string number = std::to_string(rowNumber);
    const bool linked = html::isSafeLinkTarget(link);
    expected.insert(expected.end(), {number, payload, linked ? "web_link_" + number : link});
  }
  table += "</table></body></html>\r\n";
  testing::writeFile("table.htm", table);
  const std::string tablePage = loadedDocument(chromium, "table.htm");
  EXPECT_EQ(tablePage.find(kRan), std::string::npos) << tablePage;
  auto cells = textLines(tablePage, "<table>", "</table>", true);
  for (auto& text : cells) text.erase(0, text.find_first_not_of(' '));
  EXPECT_EQ(cells, expected) << tablePage;
}

}  // namespace
}  // namespace vorkal
