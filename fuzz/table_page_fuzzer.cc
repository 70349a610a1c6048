// The table page writer: a work table of any cells, in any code page, written as the saved
// table's page. The page is written whole, its copy is the same, and every cell reaches it
// as that cell alone converts to UTF-8: no cell is cut, merged with its neighbour or moved
// to another column by the conversion of the whole work table.
//
// Input: byte 0 chooses the code page, byte 1 the column count; then the cells in row
// order, separated by '|' (the names row first; "web_link" makes a link column).
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "export/table_page.h"
#include "platform/code_page.h"
#include "support/flow_fixture.h"

namespace {

using namespace vorkal;
namespace support = vorkal::testing;

constexpr int kCodePages[] = {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 54936, 65001};
constexpr std::string_view kPageEnd = "</table>\r\n</body>\r\n</html>\r\n";

// The cells, without the double quotes that a work table item cannot hold and cut to the
// item limit, in rows of `columnCount`; the last row completed with empty cells.
std::vector<Row> rowsOf(std::string_view cells, int columnCount) {
  std::vector<Row> rows;
  for (std::size_t start = 0; start <= cells.size();) {
    const auto end = std::min(cells.find('|', start), cells.size());
    std::string cell(cells.substr(start, std::min(end - start, kItemLimit)));
    std::erase(cell, '"');
    if (rows.empty() || static_cast<int>(rows.back().size()) == columnCount) rows.emplace_back();
    rows.back().push_back(std::move(cell));
    start = end + 1;
  }
  rows.back().resize(static_cast<std::size_t>(columnCount));
  return rows;
}

Row inUtf8(const Row& row, int codePage) {
  if (codePage == 65001) return row;  // a UTF-8 table is copied as it is, stray bytes and all
  Row converted;
  for (const auto& cell : row) converted.push_back(convertText(cell, codePage, 65001)->text);
  return converted;
}

// The table part of the page, from the cells converted one by one.
std::string expectedTable(const std::vector<Row>& rows, int codePage) {
  std::vector<std::string> names;
  for (const auto& name : inUtf8(rows.front(), codePage)) {
    names.emplace_back(trimSpaces(name));
  }
  const std::vector<bool> links = tablePageLinkColumns(names);
  std::string table = "<table border=\"1\">\r\n";
  for (std::size_t index = 0; index < rows.size(); ++index) {
    appendTablePageRow(table, static_cast<int>(index) + 1, inUtf8(rows[index], codePage), links);
  }
  return table + std::string(kPageEnd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int codePage = kCodePages[data[0] % std::size(kCodePages)];
  const int columnCount = 1 + data[1] % 4;
  const std::vector<Row> rows =
      rowsOf(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2), columnCount);

  support::FlowFixture fixture;
  fixture.openTable(rows);
  Session& s = fixture.start("");
  s.state.codePage = std::to_string(codePage);
  if (TablePageWriter(s, fixture.workTable(), "f_1.csv")) std::abort();

  const std::string page = support::fileText("f_1.htm");
  if (support::fileText("htm_out/f_1.htm") != page) std::abort();
  const std::string table = expectedTable(rows, codePage);
  if (page.size() < table.size() ||
      page.compare(page.size() - table.size(), table.size(), table) != 0) {
    std::abort();
  }
  return 0;
}
