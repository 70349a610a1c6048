#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/work_table.h"
#include "support/fakes.h"
#include "support/key_script.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"
#include "support/transcript.h"
#include "ui/session.h"

namespace vorkal::testing {

/// Writes wrk_01.txt with these rows, every item on a line of its own.
void writeWorkTable(const std::vector<Row>& rows);
/// The rows of wrk_01.txt.
std::vector<Row> readWorkTable(int columnCount);

/// The one fixture of the flow tests: a fresh working directory (the current directory
/// while the fixture lives), recorded outside programs, a fixed clock (15 March 2024,
/// 09:05:07) and sessions whose console reads a script. The state starts empty, as when
/// the program has just started; openTable() sets it as start-up and loading leave it.
class FlowFixture {
 public:
  /// What run() returns when the operation returned instead of ending the program.
  static constexpr int kReturned = -1;

  /// Sessions started by this fixture give `programName` as the name the program was
  /// started under.
  explicit FlowFixture(std::string programName = "www.test");

  /// Starts a new session with `state`, whose console reads `script` (the bytes a terminal
  /// sends; write them with keys()) on a console of `size`.
  Session& start(const std::string& script, ConsoleSize size = {80, 25});
  /// Carries the state of the last session into the next start().
  void carry() { state = session->state; }
  /// Writes a work table and sets the state for it, as start-up and loading leave it: code
  /// page 1250, row-number width 7, column width 12, its column count and table name.
  void openTable(const std::vector<Row>& rows, const std::string& tableName = "plan.csv");
  /// Writes `bytes` as the table file `fileName`, chooses it and loads it in the running
  /// session.
  void loadTable(const std::string& bytes, const std::string& fileName = "t.csv");
  /// The open work table, as the editing loop holds it: opened on first use after
  /// openTable(), or the one loadTable() loaded.
  WorkTable& workTable();
  /// Runs `operation` on the running session; the exit code when it ended the program,
  /// kReturned when it returned.
  int run(const std::function<void(Session&)>& operation);
  /// What the running session's console has printed.
  Transcript transcript() const { return Transcript(console->transcript()); }

  ScopedWorkDir dir;
  FixedClock clock;
  RecordingProcesses processes;
  std::unique_ptr<ScriptedConsole> console;
  std::unique_ptr<Session> session;
  AppState state;  ///< the state carried into the next start()
  std::string invocationName;
  std::unique_ptr<WorkTable> table;
};

}  // namespace vorkal::testing
