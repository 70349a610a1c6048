#include "model/export_csv.h"

#include "platform/files.h"

namespace vorkal {

ExportResult ExportCsv(WorkTable& table, const std::string& target, Progress* progress) {
  ExportResult result;
  AtomicFileWriter out(target);
  // Rows are formatted into one large buffer that goes to the file a block at a time.
  std::string lines;
  lines.reserve(kFlushAt * 2);
  table.seekRow(1);
  while (table.appendNext(lines, ';')) {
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
