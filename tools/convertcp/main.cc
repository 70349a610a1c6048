// convertcp: converts a text file between a Windows code page and UTF-8.
//   convertcp FROM TO /i "input" /o "output"
#include <iostream>
#include <string>
#include <vector>

#include "convert_command.h"
#include "platform/environment.h"

int main(int argc, char** argv) {
  // The file names as UTF-8 on every system: on Windows a name that the C library's code
  // page cannot hold arrives whole.
  std::vector<std::string> arguments = vorkal::programArguments(argc, argv);
  if (!arguments.empty()) arguments.erase(arguments.begin());
  std::string errors;
  const auto command = vorkal::convertcp::parseArguments(arguments, errors);
  if (!command) {
    std::cerr << "convertcp: " << errors << "\n";
    return 2;
  }
  const int status = vorkal::convertcp::runConversion(*command, errors);
  std::cerr << errors;
  return status;
}
