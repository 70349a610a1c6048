/*
 * Turns the work table into an HTML page and then copies that page into a directory.
 * TablePageWriter drives it: names and rows are read back from the table files, while the
 * WorkTable object gives just the counts. Rows pass through appendTablePageRow into a text buffer
 * and from there to the page writer. The conversion must come before the UTF-8 file is read, and
 * the commit before the copy, which takes the page by its name.
 */
#include "export/table_page.h"

#include <charconv>

#include "core/convert_file.h"
#include "core/settings.h"
#include "core/text.h"
#include "page/html_page.h"
#include "platform/files.h"
#include "ui/progress_line.h"

namespace vorkal {
namespace {

constexpr std::string_view kRightAligned = R"(<td style="text-align: right">)";

void writeHead(HtmlPageWriter& page, const std::string& pageName) {
  for (const std::string_view line : {std::string_view("<html>"), std::string_view("<head>"),
                                      html::kUtf8Meta, std::string_view("<title>")}) {
    page.line(line);
  }
  page.line(html::escapeText(pageName));
  page.line("</title>");
  page.line(R"(<style type ="text/css">)");
  // The style body keeps its bare line feeds: pages made by earlier versions look the same.
  page.raw("\ndiv.ol {text-align: left}\n</style>\r\n");
  page.line("</head>");
  page.line("<body>");
}

void writePromotion(HtmlPageWriter& page) {
  // A comma ends each page line; neighbouring literals without a comma between them join into one,
  // so a dropped comma would silently merge two lines.
  for (const char* line : {
           "<br>",
           "<br> <b> PROMOTE YOUR BRAND WITH OUR PROGRAMS </b>",
           "<br>",
           "<br> Our programs are intended for companis who want to consolidate their brand "
           "through free distribution of the programs.",
           "<br> Advertising messages and Google search links in the programs are tailored to "
           "each customer individually.",
           "<br>",
           "<br> PLACEMENT OF ADVERTISING MESSAGES",
           "<br> The program reads advertising messages from the web address specified by the "
           "buyer when ordering.",
           "<br> Advertisement messages are placed in the all-words index and other output files.",
           "<br>",
           "<br> GOOGLE SEARCH PHRASES",
           "<br> The program generates Google search strings for all words in the all-words "
           "index and target the web address specified by the buyer when ordering.",
           "<br>",
           "<br> Remember: the all-words index file is accessible while reading output file, "
           "just by double-clicking on any word.",
           "<br> More info at:",
       }) {
    page.line(line);
  }
  page.line("<br> " + html::link(settings::kMakerAddress, settings::kMakerAddress));
  page.line("<br>");
  page.line("<br>");
}

// The result owns its strings, so the names outlive the next read into the same row; blank cells
// are kept, so positions still match the columns.
std::vector<std::string> trimmedCells(const Row& row) {
  std::vector<std::string> trimmed;
  for (const auto& cell : row) trimmed.emplace_back(trimSpaces(cell));
  return trimmed;
}

}  // namespace

std::string tablePageName(const std::string& tableFileName) {
  // The search heeds case and takes the first match: "F.CSV" becomes "F.CSV.htm", and "a.csv.csv"
  // becomes "a.htm".
  const auto extension = tableFileName.find(".csv");
  if (extension == std::string::npos) return tableFileName + ".htm";
  return tableFileName.substr(0, extension + 1) + "htm";
}

std::vector<bool> tablePageLinkColumns(const std::vector<std::string>& columnNames) {
  std::vector<bool> links;
  links.reserve(columnNames.size());
  for (const auto& name : columnNames) links.push_back(lowerAscii(name) == "web_link");
  return links;
}

void appendTablePageRow(std::string& page, int rowNumber, const Row& cells,
                        const std::vector<bool>& linkColumns) {
  // Sixteen characters hold any 32-bit int with its sign (eleven at most), so the conversion's
  // error result can be ignored.
  char digits[16];
  const auto [numberEnd, ignored] = std::to_chars(digits, digits + sizeof digits, rowNumber);
  const std::string_view number(digits, static_cast<std::size_t>(numberEnd - digits));
  page.append("<tr>\r\n").append(kRightAligned).append(number).append("</td>\r\n");
  for (std::size_t column = 0; column < cells.size(); ++column) {
    std::string_view text = trimSpaces(cells[column]);
    if (text.empty()) text = " ";
    page.append(looksNumeric(text) ? kRightAligned : "<td>").append("\r\n");
    // A row may hold more cells than there are flags; the extra cells are written as plain text.
    const bool linkColumn = column < linkColumns.size() && linkColumns[column];
    // Cells are text, whatever they hold: a "<" never opens markup, and only addresses that
    // lead to a page or a mail become links.
    const std::string escaped = html::escapeText(text);
    // Row 1 holds the names, so its "web_link" heading stays text. The target is judged on the
    // unescaped cell, since escaping would alter an address with "&" in it.
    if (linkColumn && rowNumber != 1 && text != " " && html::isSafeLinkTarget(text)) {
      page.append(html::link(escaped, std::string(" web_link_").append(number)));
    } else {
      page.append(escaped);
    }
    page.append("\r\n</td>\r\n");
  }
  page.append("</tr>\r\n");
}

bool ConvertWorkTableToUtf8(Session& s) {
  return ConvertFile(s.processes, s.state.codePage, kUtf8CodePage, WorkTable::kFile,
                     kUtf8WorkTable);
}

std::optional<Failure> TablePageWriter(Session& s, const WorkTable& table,
                                       const std::string& archiveName) {
  AppState& st = s.state;
  // Set before the conversion, so it stays changed even when a later step fails.
  st.tableName = archiveName;
  if (!ConvertWorkTableToUtf8(s)) {
    return otherFailure("the table could not be converted to UTF-8 (convertcp " + st.codePage +
                        " " + kUtf8CodePage + ")");
  }
  const int columnCount = table.columnCount();
  Row row;
  // The names stay in the table's code page, as the grid and the cell viewer show them; the
  // page's link columns are found from the same names in UTF-8.
  WorkTableReader names(WorkTable::kFile);
  // The column count is tested first, so nothing is read for a table without columns; the names
  // then become empty, as they do when the read fails.
  st.columnNames = columnCount > 0 && names.readRow(row, columnCount) ? trimmedCells(row)
                                                                      : std::vector<std::string>();
  WorkTableReader rows(kUtf8WorkTable, kUtf8ItemLimit);
  const std::vector<bool> linkColumns = tablePageLinkColumns(
      columnCount > 0 && rows.readRow(row, columnCount) ? trimmedCells(row)
                                                        : std::vector<std::string>());
  // Finding the link columns used up the names row; without going back, the page would lack it and
  // number the second row 1.
  rows.rewind();

  const std::string pageName = tablePageName(archiveName);
  HtmlPageWriter page(pageName);
  writeHead(page, pageName);
  writePromotion(page);
  page.line(R"(<table border="1">)");
  // Rows are formatted into one buffer that goes to the page a block at a time.
  std::string lines;
  // The buffer is emptied only after the row that takes it to kFlushAt, so this leaves space for
  // that row's excess.
  lines.reserve(2 * kFlushAt);
  ProgressLine progress(s.console, s.clock, "page", "rows");
  for (int number = 1; columnCount > 0 && rows.readRow(row, columnCount); ++number) {
    appendTablePageRow(lines, number, row, linkColumns);
    if (lines.size() >= kFlushAt) {
      page.raw(lines);
      lines.clear();
    }
    progress.update(number, table.rowCount());
  }
  page.raw(lines);
  progress.finish();
  page.line("</table>");
  page.line("</body>");
  page.line("</html>");
  // Once this succeeds, the page beside the table stays, even when a later step for the copy fails
  // and that failure is returned.
  if (auto failure = page.commit()) return failure;

  // A page written into a directory that is a link would land wherever it leads.
  if (isSymbolicLink(kPageDirectory)) {
    return linkedDirectoryFailure(kPageDirectory);
  }
  if (!makeDirectory(kPageDirectory))
    return otherFailure(std::string("cannot make the directory ") + kPageDirectory);
  return copyFile(pageName, std::string(kPageDirectory) + "/" + pageName);
}

}  // namespace vorkal
