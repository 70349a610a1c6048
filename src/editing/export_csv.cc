/*
 * Streams the work table row by row into a semicolon-separated file, committed once at the end;
 * returns the number of rows written, or -1 after reporting a failure.
 */
#include "editing/export_csv.h"

#include "editing/rewrite_work_table.h"
#include "editing/work_table.h"
#include "platform/files.h"

namespace vorkal {

int ExportCsv(Session& s, const std::string& target) {
  WorkTableReader in(kWorkTableFile);
  AtomicFileWriter out(target);
  Row row;
  int rowsWritten = 0;
  while (in.readRow(row, s.state.columnCount)) {
    // Stops before the last cell, which gets no separator: cells a, b and c become a;b;c.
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
