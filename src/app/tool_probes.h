#pragma once

#include <string>

#include "ui/session.h"

namespace vorkal {

/// Lines of a file that hold more than spaces; 0 for a file that cannot be read.
int nonBlankLineCount(const std::string& path);

/// Makes sure the programs the other operations depend on can be used: commands, the
/// search and sort of listings (done natively), a `convertcp` program and a "wordmill_*"
/// program in the working directory. The checks share one reading of the directory (which
/// also removes the temporary files a killed run left there, see removeStaleTemporaries) and
/// leave the listing of the programs they look for, and the search of it, in the check
/// files. Returns when every check passes; otherwise shows what is missing and ends the
/// program on "1".
void ProbeTools(Session& session);

}  // namespace vorkal
