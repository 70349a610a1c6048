/*
 * Checks how document lines become an indented text with renumbered headings, and an HTML page of
 * the same lines with escaping, anchors and links. The table tests call renderCellDocument on
 * lines in memory and compare its textLines or its pageLines; the last tests run CellPageRenderer
 * on real files. Page expectations are written without the frame, which pageBody cuts off and
 * framed puts back. The frame constants must therefore match the renderer's output line for line,
 * or the page tests fail together.
 */
#include "cell/cell_page_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vorkal {
namespace {

using Lines = std::vector<std::string>;
using testing::fileText;
using testing::ScopedWorkDir;
using testing::writeFile;

const Lines kPageHead = {
    R"(<!DOCTYPE HTML=HTML PUBLIC=PUBLIC "-//W3C//DTD HTML 4.0 TRANSITIONAL//EN"="-//W3C//DTD HTML 4.0 Transitional//EN">)",
    "<html>",
    "<head>",
    R"(<meta HTTP-EQUIV="content-type" CONTENT="text/html; charset= UTF-8">)",
    "</head>",
    "<body>",
    "<pre>"};
// Seven head lines and these three make the ten lines by which a page is longer than its document.
const Lines kPageFoot = {"</pre>", "</body>", "</html>"};

std::string spaces(std::size_t count) {
  return std::string(count, ' ');
}

// An outline number of `parts` ones: 1.1.1 for three.
std::string ones(std::size_t parts) {
  std::string number = "1";
  for (std::size_t i = 1; i < parts; ++i) number += ".1";
  return number;
}

// The page lines between the frame lines.
Lines pageBody(const RenderedDocument& rendered) {
  const auto& page = rendered.pageLines;
  // A page shorter than its frame would make the begin iterator pass the end one; an empty result
  // fails the comparison instead.
  if (page.size() < kPageHead.size() + kPageFoot.size()) return {};
  return Lines(page.begin() + static_cast<long>(kPageHead.size()),
               page.end() - static_cast<long>(kPageFoot.size()));
}

TEST(CellPageRenderer, LaysOutText) {
  struct Case {
    std::string name;
    Lines document;
    Lines text;
  };
  const std::string w25 = ones(26);  // 25 dots: the deepest heading word
  // 25 parts, one fewer than w25: the number of the next heading one level above it.
  const std::string w25Next = ones(24) + ".2";
  // The indentation is four blanks for each part of the number, and ordinary lines take that of
  // the heading above. The typed number sets the level, while the printed one is counted on from
  // the headings before: "3.3 B" after "1.09 A" prints as 1.10, because 09 counts as 9. After
  // "2.5. A" a level-1 heading gets 3, since 2.5 rounds to the even 2; after "3.5 A" it gets 5,
  // since 3.5 rounds to 4. In the last case "1.1 B" climbs just one level, from 26 parts to 25,
  // "C" becomes its child with 26, and "D" would need 27, so it keeps its typed number.
  const std::vector<Case> cases = {
      {"six-line example",
       {"Plan", "1. Goals", "1.1 Short term", "1.1 Mid term", "3. Budget", "notes"},
       {"Plan", "    1. Goals", "        1.1 Short term", "        1.2 Mid term", "    2. Budget",
        "    notes"}},
      {"no headings: trimmed, blank lines as one space",
       {"  a  ", "", "   ", "\tb c ", "1.", "  row = 3"},
       {"a", " ", " ", "\tb c", "1.", "row = 3"}},
      {"skipped numbers closed up", {"1. a", "5. b", "7. c"}, {"    1. a", "    2. b", "    3. c"}},
      {"level 3 under level 1 becomes its first level-2 child",
       {"1. a", "1.1.1 b", "c"},
       {"    1. a", "        1.1 b", "        c"}},
      {"dates and words with letters are no headings",
       {"2024.01.05 x", "2000.1 v", "12a.3 y", "1999.1 z", "w"},
       {"2024.01.05 x", "2000.1 v", "12a.3 y", "        1999.1 z", "        w"}},
      {"a number alone is no heading", {"1. a", "1.", "2."}, {"    1. a", "    1.", "    2."}},
      {"body lines take the indentation of the heading above",
       {"intro", "1. A", "text", "1.1 B", "more", "2. C", "end"},
       {"intro", "    1. A", "    text", "        1.1 B", "        more", "    2. C", "    end"}},
      {"captions stay at the margin",
       {"1. A", "1.1 B", "  row = 5", "col = 2 ", "Row = 1", "x"},
       {"    1. A", "        1.1 B", "row = 5", "col = 2", "        Row = 1", "        x"}},
      {"blank lines under a heading take its indentation",
       {"", "1. A", ""},
       {"", "    1. A", "    "}},
      {"going up counts on one level above",
       {"1. A", "1.1 B", "1.1.1 C", "1.1 D", "1.1.1 E", "1.1.1.1 F", "1. G"},
       {"    1. A", "        1.1 B", "            1.1.1 C", "        1.2 D", "            1.2.1 E",
        "                1.2.1.1 F", "    2. G"}},
      {"going up from a single part leaves no number",
       {"1..1 A", "1.1 B", "b", "1.1 C"},
       {"    1. A", "1.1 B", "b", "    1. C"}},
      {"a trailing dot does not change the level",
       {"1. A", "1.1. B", "1.1 C"},
       {"    1. A", "        1.1 B", "        1.2 C"}},
      {"parts are counted on as numbers",
       {"1.09 A", "3.3 B", "1.5.5 C", "1.007 D", "1.1.1 E", "9.9 F"},
       {"        1.09 A", "        1.10 B", "            1.10.1 C", "        1.11 D",
        "            1.11.1 E", "        1.12 F"}},
      {"the first heading keeps its number, rounded half to even for the counter",
       {"2.5. A", "7. B"},
       {"        2.5 A", "    3. B"}},
      {"rounding half to even upwards", {"3.5 A", "1. B"}, {"        3.5 A", "    5. B"}},
      {"a word of 26 dots is no heading", {ones(26) + ". x", "y"}, {ones(26) + ". x", "y"}},
      {"a word of 25 dots is a heading",
       {w25 + " x", "y"},
       {spaces(104) + w25 + " x", spaces(104) + "y"}},
      {"a heading that would need a 27th part is an ordinary line",
       {w25 + " A", "1.1 B", "1.1.1 C", "1.1.1.1 D", "x", "9. F"},
       {spaces(104) + w25 + " A", spaces(100) + w25Next + " B", spaces(104) + w25Next + ".1 C",
        spaces(104) + "1.1.1.1 D", spaces(104) + "x", "    4. F"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Blank lines depend on the whole document: without headings they print as one blank, but one
    // that stands before the first heading prints empty and one below a heading prints as its
    // indentation.
    const RenderedDocument rendered = renderCellDocument(c.document);
    EXPECT_EQ(rendered.textLines, c.text);
    // Each document line gives exactly one page line, whatever markup it receives, plus the ten
    // frame lines.
    EXPECT_EQ(rendered.pageLines.size(), c.document.size() + 10);
  }
}

TEST(CellPageRenderer, MakesPageLines) {
  struct Case {
    std::string name;
    Lines document;
    Lines body;
  };
  const std::string w25 = ones(26);
  const std::vector<Case> cases = {
      {"six-line example",
       {"Plan", "1. Goals", "1.1 Short term", "1.1 Mid term", "3. Budget", "notes"},
       {"Plan", R"(    <span ID="1."><b>1. Goals</b></span>)",
        R"(        <span ID="1.1"><b>1.1 Short term</b></span>)",
        R"(        <span ID="1.2"><b>1.2 Mid term</b></span>)",
        R"(    <span ID="2."><b>2. Budget</b></span>)", "    notes"}},
      {"markup characters are escaped",
       {"<b> & c", "a>b<c", "&lt;script&gt; \"q\""},
       {"&lt;b&gt; &amp; c", "a&gt;b&lt;c", "&amp;lt;script&amp;gt; &quot;q&quot;"}},
      {"links",
       {"see http://a.b and http://c.d", "go HTTP://x.y", "see httpdocs now",
        "open file:///home/a.txt now", "http://a file:///b", "FILE:///c", "no link here"},
       {R"(see <a href="http://a.b">http://a.b</a> and http://c.d)",
        R"(go <a href="HTTP://x.y">HTTP://x.y</a> )", R"(see <a href="httpdocs">httpdocs</a> now)",
        R"(open <a href="file:///home/a.txt">file:///home/a.txt</a> now)",
        R"(<a href="http://a">http://a</a> <a href="file:///b">file:///b</a> )",
        R"(<a href="FILE:///c">FILE:///c</a> )", "no link here"}},
      {"heading with escaped text and a link",
       {"1. See http://x <y>", "1.1 Site http://z"},
       {R"(    <span ID="1."><b>1. See <a href="http://x">http://x</a> &lt;y&gt;</b></span>)",
        R"(        <span ID="1.1"><b>1.1 Site <a href="http://z">http://z</a></b></span>)"}},
      {"empty anchor",
       {"1..1 A", "1.1 B", "b"},
       {R"(    <span ID="1."><b>1. A</b></span>)", R"(<span ID=""><b>1.1 B</b></span>)", "b"}},
      {"a line that cannot be numbered carries no anchor",
       {w25 + " A", "1.1 B", "1.1.1 C", "1.1.1.1 D"},
       {spaces(104) + "<span ID=\"" + w25 + "\"><b>" + w25 + " A</b></span>",
        spaces(100) + "<span ID=\"" + ones(24) + ".2\"><b>" + ones(24) + ".2 B</b></span>",
        spaces(104) + "<span ID=\"" + ones(24) + ".2.1\"><b>" + ones(24) + ".2.1 C</b></span>",
        spaces(104) + "1.1.1.1 D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RenderedDocument rendered = renderCellDocument(c.document);
    EXPECT_EQ(pageBody(rendered), c.body);
  }
}

// Regression: the file address was looked for again inside the link made of the web
// address, so "http://a/file:///x/..." put a tag into the link's address and its text
// became attributes of the page ("autofocus onfocus=..." ran in the browser). Every line
// stays whole text, and the links never reach into markup.
TEST(CellPageRenderer, LinksNeverReachIntoMarkup) {
  const std::string payload =
      "http://a/file:///x/autofocus/onfocus=document.body.setAttribute('data-pwned','nest')//";
  struct Case {
    std::string line;
    std::string page;
  };
  // An address ends at a blank, a tab, a quote or an angle bracket, and the rest of the line is
  // escaped as text. A file address inside a web address belongs to that link, while a web address
  // inside a file address ends the file link and starts its own. The ~ in the raw string
  // delimiters is needed because some of these texts contain a parenthesis followed by a quote,
  // which would end a plain raw string.
  const std::vector<Case> cases = {
      {payload, "<a href=\"" + payload + "\">" + payload + "</a> "},
      {"x " + payload + " y", "x <a href=\"" + payload + "\">" + payload + "</a> y"},
      {"HTTP://a/FILE:///b file:///c", R"~(<a href="HTTP://a/FILE:///b">HTTP://a/FILE:///b</a> )~"
                                       R"~(<a href="file:///c">file:///c</a> )~"},
      {"file:///x/http://a/onfocus=alert(1)",
       R"~(<a href="file:///x/">file:///x/</a><a href="http://a/onfocus=alert(1)">)~"
       R"~(http://a/onfocus=alert(1)</a> )~"},
      {R"~(http://a"autofocus onfocus="alert(1))~",
       R"~(<a href="http://a">http://a</a>&quot;autofocus onfocus=&quot;alert(1))~"},
      {"http://a<img src=x onerror=alert(1)>",
       R"~(<a href="http://a">http://a</a>&lt;img src=x onerror=alert(1)&gt;)~"},
      {R"~(file:///c"onclick="x" http://d<b>)~",
       R"~(<a href="file:///c">file:///c</a>&quot;onclick=&quot;x&quot; )~"
       R"~(<a href="http://d">http://d</a>&lt;b&gt;)~"},
      {"http://a/?x=1&y=2\tnext",
       "<a href=\"http://a/?x=1&amp;y=2\">http://a/?x=1&amp;y=2</a>\tnext"},
      {"http", R"~(<a href="http">http</a> )~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Comparing the whole body also proves that the line was not split or dropped.
    EXPECT_EQ(pageBody(renderCellDocument({c.line})), Lines{c.page});
  }
  // In a heading the link stays inside the bold text.
  EXPECT_EQ(pageBody(renderCellDocument({"1. See " + payload})),
            Lines{"    <span ID=\"1.\"><b>1. See <a href=\"" + payload + "\">" + payload +
                  "</a></b></span>"});
}

TEST(CellPageRenderer, FramesThePage) {
  // The head and foot are compared here in full; pageBody only counts their lines and would not
  // notice a wrong one.
  const RenderedDocument rendered = renderCellDocument({"a"});
  Lines expected = kPageHead;
  expected.push_back("a");
  expected.insert(expected.end(), kPageFoot.begin(), kPageFoot.end());
  EXPECT_EQ(rendered.pageLines, expected);
}

// Every line is closed, the last one too, as the renderer writes its files.
std::string withCrLf(const Lines& lines) {
  std::string content;
  for (const std::string& line : lines) content += line + "\r\n";
  return content;
}

Lines framed(const Lines& body) {
  Lines page = kPageHead;
  page.insert(page.end(), body.begin(), body.end());
  page.insert(page.end(), kPageFoot.begin(), kPageFoot.end());
  return page;
}

TEST(CellPageRenderer, WritesBothFiles) {
  ScopedWorkDir dir;
  // Mixes a byte-order mark, CR LF and a lone LF, so the document must pass through the same
  // reading rules as other cell documents before it is laid out.
  writeFile("cell.edit.txt", "\xEF\xBB\xBFPlan\r\n1. Goals\n<b> http://x\r\n");
  // Both outputs exist beforehand, which shows that they are replaced and not appended to.
  writeFile("cell.edit_indent.txt", "stale\r\n");
  writeFile("cell.edit_indent.htm", "stale\r\n");
  // Takes no arguments: the document and both outputs are found by fixed names in the working
  // directory, so the files must be in place before the call.
  CellPageRenderer();
  // The text output keeps "<b>" and the address as typed; escaping and links belong to the page
  // alone.
  EXPECT_EQ(fileText("cell.edit_indent.txt"), "Plan\r\n    1. Goals\r\n    <b> http://x\r\n");
  EXPECT_EQ(fileText("cell.edit_indent.htm"),
            withCrLf(framed({"Plan", R"(    <span ID="1."><b>1. Goals</b></span>)",
                             R"(    &lt;b&gt; <a href="http://x">http://x</a> )"})));
}

TEST(CellPageRenderer, MissingDocumentGivesEmptyTextAndBarePage) {
  ScopedWorkDir dir;
  // Without a document the old outputs must not survive, or they would pass for the layout of the
  // current cell. The text becomes empty, while the page is still written with its ten frame
  // lines.
  writeFile("cell.edit_indent.txt", "stale\r\n");
  writeFile("cell.edit_indent.htm", "stale\r\n");
  CellPageRenderer();
  EXPECT_TRUE(testing::fileText("cell.edit_indent.txt").empty());
  EXPECT_EQ(fileText("cell.edit_indent.htm"), withCrLf(framed({})));
}

}  // namespace
}  // namespace vorkal
