#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "model/work_table.h"
#include "support/fakes.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace vorkal::testing {

/// Writes wrk_01.txt with these rows, every item on a line of its own.
void writeWorkTable(const std::vector<Row>& rows);
/// The rows of wrk_01.txt.
std::vector<Row> readWorkTable(int columnCount);

/// A session in a fresh working directory with a scripted console, recorded outside
/// programs and a fixed clock (15 March 2024, 09:05:07). The open table's state is set as
/// loading leaves it: code page 1250, row-number width 7, column width 12.
class FlowFixture {
 public:
  FlowFixture();

  /// Starts a new session with `state`, whose console reads `script` (every byte a key;
  /// lines end at "\n") on a console of `size`.
  Session& start(const std::string& script, ConsoleSize size = {80, 25});
  /// Carries the state of the last session into the next start().
  void carry() { state = session->state; }
  /// Writes a work table and sets the state for it: its column count and table name.
  void openTable(const std::vector<Row>& rows, const std::string& tableName = "plan.csv");
  /// The open work table, as the editing loop holds it; opened on first use after
  /// openTable().
  WorkTable& workTable();

  ScopedWorkDir dir;
  FixedClock clock;
  RecordingProcesses processes;
  std::unique_ptr<ScriptedConsole> console;
  std::unique_ptr<Session> session;
  AppState state;  ///< the state carried into the next start()
  std::unique_ptr<WorkTable> table;
};

}  // namespace vorkal::testing
