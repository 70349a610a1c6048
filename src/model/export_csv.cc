#include "model/export_csv.h"

#include "model/rewrite_work_table.h"
#include "model/work_table_items.h"
#include "platform/files.h"

namespace vorkal {

int ExportCsv(Session& s, const std::string& target) {
  WorkTableReader in(kWorkTableFile);
  AtomicFileWriter out(target);
  Row row;
  int rowsWritten = 0;
  while (in.readRow(row, s.state.columnCount)) {
    for (std::size_t column = 0; column + 1 < row.size(); ++column) {
      out.write(row[column]);
      out.write(";");
    }
    out.writeLine(row.back());
    ++rowsWritten;
  }
  if (!out.commit()) {
    ReportWriteFailure(s, out.error());
    return -1;
  }
  return rowsWritten;
}

}  // namespace vorkal
