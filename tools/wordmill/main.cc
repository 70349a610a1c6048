// wordmill_index: the word index of the pages in "htm_in", written into "htm_out". Started
// in its working directory under the name "zez." + site name, whose site the search links
// of the index are limited to.
#include <iostream>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "wordmill/index_run.h"
#include "wordmill/start_name.h"

int main(int argc, char** argv) {
  vorkal::wordmill::IndexRun run;
  const std::vector<std::string> arguments = vorkal::programArguments(argc, argv);
  run.startName = vorkal::wordmill::programNameOf(arguments.empty() ? "" : arguments[0]);
  return vorkal::wordmill::runWordIndex(run, std::cout, std::cerr);
}
