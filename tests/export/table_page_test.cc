#include "export/table_page.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "page/html_page.h"
#include "platform/files.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

constexpr const char* kRight = R"(<td style="text-align: right">)";

TEST(TablePage, NameReplacesTheFirstCsvExtension) {
  EXPECT_EQ(tablePageName("f_2024_01_05_09_30_00.csv"), "f_2024_01_05_09_30_00.htm");
  EXPECT_EQ(tablePageName("a.csv.csv"), "a.htm");
  EXPECT_EQ(tablePageName("plain"), "plain.htm");
}

TEST(TablePage, WritesTheWholePageInUtf8BesideTheTableAndInItsDirectory) {
  FlowFixture fixture;
  // Code page 1250: 0xC6 is "Ć", which the page holds as its two UTF-8 bytes.
  fixture.openTable({{"Name", " Web_Link ", "Sum"},
                     {"\xC6iril <b>", "https://a.example/x", "-12,5"},
                     {"", "  ", "1/2"}});
  Session& s = fixture.start("");
  s.state.codePage = "1250";
  ASSERT_EQ(TablePageWriter(s, fixture.workTable(), "f_2024_01_05_09_30_00.csv"), std::nullopt);

  const std::string page = fileText("f_2024_01_05_09_30_00.htm");
  const std::string head =
      crlf({"<html>", "<head>",
            R"(<meta HTTP-EQUIV="content-type" CONTENT="text/html; charset= UTF-8">)", "<title>",
            "f_2024_01_05_09_30_00.htm", "</title>", R"(<style type ="text/css">)"}) +
      "\ndiv.ol {text-align: left}\n</style>\r\n" + crlf({"</head>", "<body>"});
  const std::string promotion = crlf({
      "<br>",
      "<br> <b> PROMOTE YOUR BRAND WITH OUR PROGRAMS </b>",
      "<br>",
      "<br> Our programs are intended for companis who want to consolidate their brand through "
      "free distribution of the programs.",
      "<br> Advertising messages and Google search links in the programs are tailored to each "
      "customer individually.",
      "<br>",
      "<br> PLACEMENT OF ADVERTISING MESSAGES",
      "<br> The program reads advertising messages from the web address specified by the buyer "
      "when ordering.",
      "<br> Advertisement messages are placed in the all-words index and other output files.",
      "<br>",
      "<br> GOOGLE SEARCH PHRASES",
      "<br> The program generates Google search strings for all words in the all-words index and "
      "target the web address specified by the buyer when ordering.",
      "<br>",
      "<br> Remember: the all-words index file is accessible while reading output file, just by "
      "double-clicking on any word.",
      "<br> More info at:",
      R"(<br> <a href="https://www.vorkal.example.com">https://www.vorkal.example.com</a>)",
      "<br>",
      "<br>",
  });
  const std::string table = crlf({
      R"(<table border="1">)",
      // Row 1: the names, the link column's name as plain text.
      "<tr>",
      std::string(kRight) + "1</td>",
      "<td>",
      "Name",
      "</td>",
      "<td>",
      "Web_Link",
      "</td>",
      "<td>",
      "Sum",
      "</td>",
      "</tr>",
      // Row 2: "<" escaped, a link, a numeric cell aligned right.
      "<tr>",
      std::string(kRight) + "2</td>",
      "<td>",
      "\xC4\x86iril &lt;b&gt;",
      "</td>",
      "<td>",
      R"(<a href="https://a.example/x"> web_link_2</a>)",
      "</td>",
      kRight,
      "-12,5",
      "</td>",
      "</tr>",
      // Row 3: an empty cell and a blank link cell are one space; a slash is not numeric.
      "<tr>",
      std::string(kRight) + "3</td>",
      "<td>",
      " ",
      "</td>",
      "<td>",
      " ",
      "</td>",
      "<td>",
      "1/2",
      "</td>",
      "</tr>",
      "</table>",
      "</body>",
      "</html>",
  });
  EXPECT_EQ(page, head + promotion + table);
  EXPECT_EQ(fileText("htm_out/f_2024_01_05_09_30_00.htm"), page);
  EXPECT_EQ(s.state.tableName, "f_2024_01_05_09_30_00.csv");
  EXPECT_EQ(s.state.columnNames, (std::vector<std::string>{"Name", "Web_Link", "Sum"}));
}

// Regression: cells reached the page unescaped, so "<!--" hid every later row and
// "<script>" ran when the page was opened; a web_link cell "javascript:..." became a link.
TEST(TablePage, CellsAreTextAndOnlyPageAndMailAddressesBecomeLinks) {
  struct Case {
    std::string cell;
    std::string content;  // the cell's content line in a web_link column
  };
  const Case cases[] = {
      // Without a scheme a text is a relative address: its link is harmless.
      {"if x<y and y>z", R"(<a href="if x&lt;y and y&gt;z"> web_link_2</a>)"},
      {"<!-- hidden", R"(<a href="&lt;!-- hidden"> web_link_2</a>)"},
      {"<script>alert(1)</script>",
       R"(<a href="&lt;script&gt;alert(1)&lt;/script&gt;"> web_link_2</a>)"},
      {"Tom & Jerry", R"(<a href="Tom &amp; Jerry"> web_link_2</a>)"},
      {"javascript:alert(1)", "javascript:alert(1)"},
      {"JavaScript:alert(1)", "JavaScript:alert(1)"},
      {"data:text/html,<b>x</b>", "data:text/html,&lt;b&gt;x&lt;/b&gt;"},
      {"java\tscript:alert(1)", "java\tscript:alert(1)"},
      {"http://a.example/?a=1&b=2", R"(<a href="http://a.example/?a=1&amp;b=2"> web_link_2</a>)"},
      {"HTTPS://a.example", R"(<a href="HTTPS://a.example"> web_link_2</a>)"},
      {"mailto:ana@a.example", R"(<a href="mailto:ana@a.example"> web_link_2</a>)"},
      {"notes/today.htm", R"(<a href="notes/today.htm"> web_link_2</a>)"},
      {"page.htm#part:2", R"(<a href="page.htm#part:2"> web_link_2</a>)"},
      // A quote ends no attribute.
      {R"~(http://a" onmouseover="alert(1))~",
       R"~(<a href="http://a&quot; onmouseover=&quot;alert(1)"> web_link_2</a>)~"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    for (const bool linkColumn : {true, false}) {
      std::string page;
      appendTablePageRow(page, 2, {c.cell}, {linkColumn});
      const std::string plain = html::escapeText(c.cell);
      EXPECT_EQ(page, crlf({"<tr>", std::string(kRight) + "2</td>", "<td>",
                            linkColumn ? c.content : plain, "</td>", "</tr>"}));
    }
  }
}

// Regression: after a save the viewer showed "JmĂ©no" for "Jméno": the names were refilled
// from the UTF-8 copy of the table.
TEST(TablePage, ColumnNamesStayInTheTablesCodePage) {
  FlowFixture fixture;
  fixture.openTable({{" Jm\xE9no ", "web_link"}, {"a", "b"}});  // 1250: 0xE9 is "é"
  Session& s = fixture.start("");
  ASSERT_EQ(TablePageWriter(s, fixture.workTable(), "f_1.csv"), std::nullopt);
  EXPECT_EQ(s.state.columnNames, (std::vector<std::string>{"Jm\xE9no", "web_link"}));
  EXPECT_TRUE(contains(fileText("f_1.htm"), "<td>\r\nJm\xC3\xA9no\r\n</td>"));
  EXPECT_TRUE(contains(fileText("f_1.htm"), R"(<a href="b"> web_link_2</a>)"));
}

TEST(TablePage, ALongCellReachesThePageWholeThoughUtf8MakesItLonger) {
  FlowFixture fixture;
  // 3,000 bytes in code page 1250, 6,000 in UTF-8: more than a stored item may hold.
  fixture.openTable({{"N", "M"}, {std::string(3000, '\xC6'), "next"}});
  Session& s = fixture.start("");
  ASSERT_EQ(TablePageWriter(s, fixture.workTable(), "f_1.csv"), std::nullopt);
  std::string wholeCell;
  for (int i = 0; i < 3000; ++i) wholeCell += "\xC4\x86";
  EXPECT_NE(fileText("f_1.htm").find(crlf({"<td>", wholeCell, "</td>", "<td>", "next"})),
            std::string::npos);
}

TEST(TablePage, AFailingConverterWritesNoPageAndSaysWhy) {
  FlowFixture fixture;
  fixture.openTable({{"a"}, {"b"}});
  testing::writeFile("wrk_02.txt", "\"stale\"\r\n");
  Session& s = fixture.start("");
  s.state.codePage = "9999";  // the converter refuses it
  const auto failure = TablePageWriter(s, fixture.workTable(), "f_1.csv");
  ASSERT_NE(failure, std::nullopt);
  EXPECT_NE(failure->detail.find("convertcp"), std::string::npos);
  EXPECT_FALSE(fileExists("f_1.htm"));
  EXPECT_FALSE(fileExists("wrk_02.txt"));  // the old conversion is never taken for a new one
}

}  // namespace
}  // namespace vorkal
