#pragma once

#include <string>

#include "platform/failure.h"
#include "ui/session.h"

namespace vorkal {

/// What the user can do about a write failure, chosen from its cause: make room on the
/// disk, make the working directory writable, or nothing in particular ("").
std::string writeFailureHint(const Failure& failure);

/// Shows that a file could not be written, with the reason and a hint chosen from its
/// cause, and waits for a key. `keptIn`, when given, names the file that still holds the
/// user's text.
void ReportWriteFailure(Session& session, const Failure& failure, const std::string& keptIn = {});

/// The same for a failure that came after part of the work was done: `outcome` tells what
/// was done, where the plain report says that nothing was changed.
void ReportPartialWriteFailure(Session& session, const Failure& failure,
                               const std::string& outcome);

}  // namespace vorkal
