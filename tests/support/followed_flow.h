#pragma once

#include "editing/edit_loop.h"

namespace vorkal::testing {

/// Runs the editing flow `flow`, then goes where it leads as the editing loop does (the
/// grid, the table-structure menu) until the way is back at the loop's menu or the end.
template <FlowOutcome (*flow)(Session&, WorkTable&)>
FlowOutcome followed(Session& session, WorkTable& table) {
  return FollowOutcome(session, table, flow(session, table));
}

}  // namespace vorkal::testing
