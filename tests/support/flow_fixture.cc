/*
 * Sets up the files, state and session that a flow test runs on. start() builds the session from
 * state, so openTable() normally comes before it, whereas loadTable() and run() use the session
 * and need start() first.
 */
#include "support/flow_fixture.h"

#include "editing/load_table.h"
#include "support/program_end_of.h"

namespace vorkal::testing {

void writeWorkTable(const std::vector<Row>& rows) {
  std::string text;
  for (const auto& row : rows) {
    for (const auto& cell : row) text += quotedItem(cell) + "\r\n";
  }
  writeFile(WorkTable::kFile, text);
}

std::vector<Row> readWorkTable(int columnCount) {
  std::vector<Row> rows;
  // The file marks no row ends, so columnCount alone sets them: six lines read with 3 columns give
  // two rows.
  WorkTableReader reader(WorkTable::kFile);
  Row row;
  while (reader.readRow(row, columnCount)) rows.push_back(row);
  return rows;
}

FlowFixture::FlowFixture(std::string programName) : invocationName(std::move(programName)) {}

Session& FlowFixture::start(const std::string& script, ConsoleSize size) {
  console = std::make_unique<ScriptedConsole>(script, size);
  session = std::make_unique<Session>(Session{state, *console, processes, clock, invocationName});
  return *session;
}

void FlowFixture::openTable(const std::vector<Row>& rows, const std::string& tableName) {
  writeWorkTable(rows);
  state.codePage = "1250";
  state.rowNumberWidth = 7;
  state.columnWidth = 12;
  state.defaultColumnWidth = 12;
  state.workDir = dir.path();
  state.siteAddress = "www.test";
  // The first row sets the count, so the rows must be equally long.
  state.columnCount = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  state.tableName = tableName;
  // Dropped so that workTable() opens the new file with the new column count.
  table.reset();
}

WorkTable& FlowFixture::workTable() {
  if (!table) table = std::make_unique<WorkTable>(state.columnCount);
  return *table;
}

void FlowFixture::loadTable(const std::string& bytes, const std::string& fileName) {
  writeFile(fileName, bytes);
  session->state.chosenTable = fileName;
  LoadTable(*session);
  // Built after loading, with the column count the session's state then holds.
  table = std::make_unique<WorkTable>(session->state.columnCount);
}

int FlowFixture::run(const std::function<void(Session&)>& operation) {
  const auto end = programEndOf([&] { operation(*session); });
  // kReturned is -1, which keeps a plain return apart from exit code 0.
  return end ? end->exitCode : kReturned;
}

}  // namespace vorkal::testing
