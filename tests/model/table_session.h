#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "editing/load_table.h"
#include "model/work_table.h"
#include "model/work_table_items.h"
#include "support/fakes.h"
#include "support/flow_fixture.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace vorkal::testing {

/// A session in a fresh working directory, for the loading and export tests.
struct TableSession {
  explicit TableSession(std::string script = {}, ConsoleSize size = {80, 25})
      : console(std::move(script), size) {}

  ScopedWorkDir dir;
  ScriptedConsole console;
  RecordingProcesses processes;
  FixedClock clock;
  Session s{{}, console, processes, clock, "www.test"};

  /// Writes `bytes` as the table file "t.csv" and loads it.
  void load(const std::string& bytes) {
    writeFile("t.csv", bytes);
    s.state.chosenTable = "t.csv";
    LoadTable(s);
    table_.reset();
  }

  /// The loaded work table.
  WorkTable& table() {
    if (!table_) table_ = std::make_unique<WorkTable>(s.state.columnCount);
    return *table_;
  }

 private:
  std::unique_ptr<WorkTable> table_;
};

/// Every row of the work table, read with `columnCount` cells a row.
inline std::vector<Row> workTableRows(int columnCount) {
  return readWorkTable(columnCount);
}

}  // namespace vorkal::testing
