#pragma once

#include "ui/session.h"

namespace vorkal {

/// Keeps the changes that an earlier run left unsaved in the work table (see
/// findUnsavedChanges) as the table file "f_" + time stamp + ".csv", says so and waits for a
/// key; then nothing is unsaved. When they cannot be kept, says why, waits for "1" and
/// returns false: the program ends, so that no loading replaces them. Does nothing (and
/// returns true) when nothing was left unsaved.
bool KeepUnsavedChanges(Session& session);

}  // namespace vorkal
