/*
 * Supplies an ended process number by reaping a forked child, and a running one from the parent.
 */
#include <sys/wait.h>
#include <unistd.h>

#include "support/other_processes.h"

namespace vorkal::testing {

int endedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return static_cast<int>(child);
}

int runningProcessId() {
  return static_cast<int>(::getppid());
}

}  // namespace vorkal::testing
