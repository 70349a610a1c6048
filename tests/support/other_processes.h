#pragma once

namespace vorkal::testing {

/// The number of a process that has ended (one started and waited for).
int endedProcessId();
/// The number of another process that runs while the test does.
int runningProcessId();

}  // namespace vorkal::testing
