#pragma once

#include <string>

#include "core/session.h"

namespace vorkal {

/// Shows that a file could not be written, with the reason, and waits for a key.
void ReportWriteFailure(Session& session, const std::string& reason);

}  // namespace vorkal
