#include "model/export_csv.h"

#include "platform/files.h"

namespace vorkal {

ExportResult ExportCsv(WorkTable& table, const std::string& target) {
  ExportResult result;
  AtomicFileWriter out(target);
  Row row;
  table.seekRow(1);
  while (table.readNext(row)) {
    for (std::size_t column = 0; column + 1 < row.size(); ++column) {
      out.write(row[column]);
      out.write(";");
    }
    out.writeLine(row.back());
    ++result.lines;
  }
  if (!out.commit()) result = {0, out.error()};
  return result;
}

}  // namespace vorkal
