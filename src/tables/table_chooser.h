#pragma once

#include "app/session.h"

namespace vorkal {

/// Lets the user pick a table file of the working directory (listing, step listing,
/// selection by number). Sets `chosenTable`, empty when the user leaves with "8"; ends the
/// program when there is no table to choose.
void ChooseTable(Session& session);

}  // namespace vorkal
