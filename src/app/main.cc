// vorkal_free_01_007: a table of short text documents, kept in a semicolon-separated file.
#include <iostream>

#include "core/session.h"
#include "app/start_up.h"
#include "platform/clock.h"
#include "platform/posix_console.h"
#include "platform/posix_processes.h"
#include "platform/program_end.h"

int main(int argc, char** argv) {
  vorkal::SystemClock clock;
  vorkal::PosixProcesses processes;
  int exitCode = 0;
  std::string message;
  {
    vorkal::PosixConsole console;
    vorkal::Session session{{}, console, processes, clock, argc > 0 ? argv[0] : ""};
    try {
      vorkal::ProgramStart(session);
    } catch (const vorkal::ProgramEnd& end) {
      exitCode = end.exitCode;
      message = end.message;
    }
  }  // the terminal is back in its own mode here
  if (!message.empty()) std::cerr << message << '\n';
  return exitCode;
}
