#pragma once

#include <string>

#include "core/session.h"

namespace vorkal {

/// Lines of a file that hold more than spaces; 0 for a file that cannot be read.
int nonBlankLineCount(const std::string& path);

/// Makes sure the programs the other operations depend on can be used: commands, the
/// search and sort of listings (done natively), a `convertcp` program and a "wordmill_*"
/// program in the working directory. Each check writes its listing into the check files
/// and counts what it reads back. Returns when every check passes; otherwise shows what is
/// missing and ends the program on "1".
void ProbeTools(Session& session);

}  // namespace vorkal
