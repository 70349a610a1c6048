// convertcp: converts a text file between a Windows code page and UTF-8.
//   convertcp FROM TO /i "input" /o "output"
#include <iostream>
#include <string>
#include <vector>

#include "convert_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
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
