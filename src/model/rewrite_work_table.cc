/*
 * Streams the work table through a callback into a second file, then copies that file over the
 * first once it is committed. A failed commit or copy is shown on the console and gives -1.
 */
#include "model/rewrite_work_table.h"

namespace vorkal {

void ReportWriteFailure(Session& s, const std::string& reason) {
  s.console.printLine();
  s.console.printLine("---------------------------");
  s.console.printLine("The file could not be written: " + reason);
  s.console.printLine("Nothing was changed. Check the free space of the disk.");
  s.console.printLine();
  s.console.printLine("<...> any key to continue");
  s.console.readKey();
}

int RewriteWorkTable(Session& s, const RowRewrite& rewrite, const RewriteEnd& end) {
  const int columnCount = s.state.columnCount;
  int rowsRead = 0;
  {
    // Reader and writer live only in this block, so both are destroyed before the copy below
    // touches their files.
    WorkTableReader in(kWorkTableFile);
    WorkTableWriter out(kNextWorkTableFile);
    Row row;
    while (in.readRow(row, columnCount)) {
      ++rowsRead;
      rewrite(rowsRead, row, out);
    }
    if (end) end(rowsRead, out);
    if (!out.commit()) {
      ReportWriteFailure(s, out.error());
      return -1;
    }
  }
  const std::string failure = copyFile(kNextWorkTableFile, kWorkTableFile);
  if (!failure.empty()) {
    ReportWriteFailure(s, failure);
    return -1;
  }
  return rowsRead;
}

}  // namespace vorkal
