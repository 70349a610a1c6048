#pragma once

#include "core/session.h"

namespace vorkal {

/// Keeps the changes that an earlier run left unsaved in the work table (see
/// findUnsavedChanges) as the table file "f_" + time stamp + ".csv", says so and waits for a
/// key; then nothing is unsaved. When they cannot be kept, says why and ends the program, so
/// that no loading replaces them. Does nothing when nothing was left unsaved.
void KeepUnsavedChanges(Session& session);

}  // namespace vorkal
