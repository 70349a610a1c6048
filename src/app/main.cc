// vorkal_free_01_007: a table of short text documents, kept in a semicolon-separated file.
#include <iostream>

#include "app/start_up.h"
#include "core/session.h"
#include "platform/platform.h"
#include "platform/program_end.h"

int main(int argc, char** argv) {
  vorkal::Platform platform = vorkal::makePlatform();
  int exitCode = 0;
  std::string message;
  {
    vorkal::Session session{
        {}, *platform.console, *platform.processes, *platform.clock, argc > 0 ? argv[0] : ""};
    try {
      vorkal::ProgramStart(session);
    } catch (const vorkal::ProgramEnd& end) {
      exitCode = end.exitCode;
      message = end.message;
    }
  }
  platform.console.reset();  // the terminal is back in its own mode here
  if (!message.empty()) std::cerr << message << '\n';
  return exitCode;
}
