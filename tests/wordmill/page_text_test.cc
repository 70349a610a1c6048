// The text of the pages the cell renderer writes, and of the advertisement extract.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cell/cell_page_renderer.h"
#include "wordmill/advert_paragraphs.h"
#include "wordmill/page_text.h"

namespace vorkal::wordmill {
namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string page;
  for (const auto& line : lines) page += line + "\r\n";
  return page;
}

// A round trip through the renderer and the reader: one text line comes back for each document
// line. Captions return as they were, while content lines return indented by four spaces.
TEST(PageText, ReadsTheDocumentLinesOfARenderedPage) {
  const std::vector<std::string> document = {
      "row =2  ----", "col =1  name = Title",           "  ",
      "1. Goals",     "see http://x.org/a?b=1&c=2 now", "a <b> & c &lt; d",
  };
  const auto page = joined(renderCellDocument(document).pageLines);
  const std::vector<std::string> lines = pageTextLines(page);
  // Stops the test on a wrong count, since the checks below index into the lines.
  ASSERT_EQ(lines.size(), document.size());
  EXPECT_EQ(lines[0], "row =2  ----");
  EXPECT_EQ(lines[1], "col =1  name = Title");
  EXPECT_EQ(lines[3], "    1. Goals");
  EXPECT_EQ(lines[4], "    see http://x.org/a?b=1&c=2 now");
  // Text that looks like a reference is the user's text too: the page escapes its "&".
  EXPECT_EQ(lines[5], "    a <b> & c &lt; d");
}

TEST(PageText, DropsMarkupAndDecodesReferences) {
  // A known reference becomes its character, the unknown "&bogus;" a single space, and "&unended",
  // which has no semicolon, stays as typed. Removed comments, scripts and styles leave no gap, so
  // the letters around them join to "acfh". Without a pre element the body is read, and without a
  // body the whole input; the line breaks just after the body's start and before its end add no
  // empty lines.
  const struct {
    const char* name;
    std::string html;
    std::vector<std::string> lines;
  } cases[] = {
      {"references",
       "<pre>&amp;&#1046;&#x4E2D;&nbsp;&bogus;x&unended y</pre>",
       {"&Ж中\xC2\xA0 x&unended y"}},
      {"comments, scripts and styles",
       "<body>a<!-- b -->c<script>var d = '<e>';</script>f<style>g{}</style>h</body>",
       {"acfh"}},
      {"a body without pre",
       "<html><head><title>t</title></head><body>\none\ntwo\n</body></html>",
       {"one", "two"}},
      {"no markup at all", "plain\r\ntext", {"plain", "text"}},
      {"a <pre> tag not to be confused with <prefix>", "<prefix>x</prefix><pre>y</pre>", {"y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pageTextLines(c.html), c.lines);
  }
}

// A row caption needs exactly 57 dashes: 4 or 58 make it ordinary text. The blanks count as well,
// so "col = 3 name = x" and an indented caption are refused, but a column may have an empty name.
TEST(PageText, KnowsOnlyTheCaptionsTheHandOffWrites) {
  const std::string dashes(57, '-');
  EXPECT_TRUE(isCaptionLine("row =12  " + dashes));
  EXPECT_TRUE(isCaptionLine("col =3  name = Notes"));
  EXPECT_TRUE(isCaptionLine("col =3  name ="));
  for (const std::string& line : std::vector<std::string>{
           "row = row + 1 increments the counter", "row =12  ----", "row =12  " + dashes + "-",
           "  col =3  name = Notes", "col = 3 name = x", "rows = 3"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(isCaptionLine(line));
  }
  EXPECT_EQ(columnNameOf("col =3  name = Due date"), "Due date");
  EXPECT_EQ(columnNameOf("row =3  " + dashes), std::nullopt);
}

// Pieces of 1, 2, 3 and 7 bytes cut through tags, references, line ends and multi-byte characters,
// so both passes must carry unfinished input over to the next feed().
TEST(PageText, ReadInPiecesGivesTheSameLines) {
  // The "pre" inside the script's string must not be taken for the real element. Literals are
  // split after some hex escapes because a following "a" would be read as one more hex digit.
  const std::string page =
      "<html><head><script>var s = '<pre>';</script></head><body>\r\n<pre class=x>\r\n"
      "a &amp b &#x4E2D;&lt;<!-- c -- d -->e\r\n<b>\xC4\x8D"
      "a\xC5\xA1"
      "a</b>\rnext\n\nend</PRE>after</body>";
  const std::vector<std::string> whole = pageTextLines(page);
  EXPECT_EQ(whole, (std::vector<std::string>{"a &amp b \xE4\xB8\xAD<e",
                                             "\xC4\x8D"
                                             "a\xC5\xA1"
                                             "a",
                                             "next", "", "end"}));
  for (const std::size_t piece : {1u, 2u, 3u, 7u}) {
    SCOPED_TRACE(piece);
    // The first pass goes over the whole page to choose the region; the reader needs that choice
    // before its first byte, so the page is fed a second time.
    RegionFinder finder;
    for (std::size_t at = 0; at < page.size(); at += piece) finder.feed(page.substr(at, piece));
    std::vector<std::string> lines;
    PageTextReader reader(finder.region(),
                          [&lines](std::string_view line) { lines.emplace_back(line); });
    for (std::size_t at = 0; at < page.size(); at += piece) reader.feed(page.substr(at, piece));
    reader.finish();
    EXPECT_EQ(lines, whole);
  }
}

TEST(PageText, AmpersandsWithoutSemicolonsStayText) {
  // Each "&" once looked ahead to the end of the page for a ";".
  const std::string ampersands(60000, '&');
  // The only semicolon before the "&lt;" follows the last ampersand directly; "&;" names nothing
  // and stays text as well.
  const auto lines = pageTextLines("<pre>" + ampersands + ";x&lt;</pre>");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], ampersands + ";x<");
}

TEST(PageText, CutsAVeryLongLineWhereACharacterBegins) {
  std::vector<std::string> lines;
  // The limit of 4 counts bytes: "ab" and one two-byte letter fill the first line, the second
  // letter and "cd" the next. That full line is followed by CR LF, which adds no empty line.
  PageTextReader reader(
      TextRegion::kWhole, [&lines](std::string_view line) { lines.emplace_back(line); }, 4);
  reader.feed(
      "ab\xC4\x8D\xC4\x8D"
      "cd\r\nx");
  // The last "x" has no line end, so the reader can't know that the line is complete until
  // finish().
  reader.finish();
  EXPECT_EQ(lines, (std::vector<std::string>{"ab\xC4\x8D",
                                             "\xC4\x8D"
                                             "cd",
                                             "x"}));
}

TEST(AdvertParagraphs, TakesTheParagraphLinesAsPlainText) {
  // Tags are matched in either case, runs of blanks shrink to one, and blanks at the ends go. The
  // heading line, the div and the empty paragraph give nothing.
  const std::string extract =
      "---------- OGLASI_WGET/OGLASI_WGET.HTML\r\n"
      "<p>Tables <b>for</b> everyone &amp; <a href=\"http://x\">more</a></p>\r\n"
      "<div>not a paragraph</div>\r\n"
      "<P>  Second   one </P>\r\n"
      "<p></p>\r\n";
  EXPECT_EQ(advertParagraphs(extract),
            (std::vector<std::string>{"Tables for everyone & more", "Second one"}));
  EXPECT_EQ(advertBlock({}), "");
  // Paragraphs are held as plain text, so the block has to escape them again.
  EXPECT_NE(advertBlock({"a < b"}).find("<p>a &lt; b</p>"), std::string::npos);
}

}  // namespace
}  // namespace vorkal::wordmill
