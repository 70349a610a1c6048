// vorkal_free_01_007: a table of short text documents, kept in a semicolon-separated file.
#include <iostream>

#include "app/command_line.h"
#include "app/program_end.h"
#include "app/start_up.h"
#include "platform/code_page.h"
#include "platform/environment.h"
#include "platform/input_ended.h"
#include "platform/platform.h"
#include "ui/session.h"

int main(int argc, char** argv) {
  // --help and --version answer before anything of the start: no terminal mode, no site.
  // UTF-8 on every system, as every name of the program.
  std::vector<std::string> arguments = vorkal::programArguments(argc, argv);
  const std::string invocationName = arguments.empty() ? std::string() : arguments.front();
  if (!arguments.empty()) arguments.erase(arguments.begin());
  if (!arguments.empty()) {
    const vorkal::BuildInfo build{VORKAL_VERSION, vorkal::convertibleCodePages(),
                                  vorkal::systemConverterName()};
    if (const auto reply = vorkal::commandLineReply(arguments, build)) {
      (reply->toErrors ? std::cerr : std::cout) << reply->text << std::flush;
      return reply->exitCode;
    }
  }
  vorkal::Platform platform = vorkal::makePlatform();
  int exitCode = 0;
  std::string message;
  {
    vorkal::Session session{
        {}, *platform.console, *platform.processes, *platform.clock, invocationName};
    try {
      vorkal::ProgramStart(session);
    } catch (const vorkal::ProgramEnd& end) {
      exitCode = end.exitCode;
      message = end.message;
    } catch (const vorkal::InputEnded&) {
      exitCode = 3;
      message = "input ended";
    }
  }
  platform.console.reset();  // the terminal is back in its own mode here
  if (!message.empty()) std::cerr << message << '\n';
  return exitCode;
}
