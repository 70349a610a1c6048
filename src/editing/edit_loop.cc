#include "editing/edit_loop.h"

#include "platform/program_end.h"

namespace vorkal {

void EditTable(Session& s) { EditingLoop(s); }

void EditingLoop(Session&) { throw ProgramEnd{0, {}}; }

}  // namespace vorkal
