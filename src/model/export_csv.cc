#include "model/export_csv.h"

#include "platform/files.h"

namespace vorkal {

ExportResult ExportCsv(WorkTable& table, const std::string& target, Progress* progress) {
  ExportResult result;
  AtomicFileWriter out(target);
  // Rows are formatted into one large buffer that goes to the file a block at a time.
  std::string lines;
  lines.reserve(kFlushAt * 2);
  Row row;
  table.seekRow(1);
  while (table.readNext(row)) {
    for (std::size_t column = 0; column + 1 < row.size(); ++column) {
      lines.append(row[column]);
      lines.push_back(';');
    }
    lines.append(row.back());
    lines.append("\r\n");
    if (lines.size() >= kFlushAt) {
      out.write(lines);
      lines.clear();
    }
    ++result.lines;
    if (progress) progress->update(result.lines, table.rowCount());
  }
  out.write(lines);
  if (!out.commit()) result = {0, out.failure()};
  return result;
}

}  // namespace vorkal
