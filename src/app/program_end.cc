/*
 * Ends the program after a key by throwing ProgramEnd with status 0 and no message.
 */
#include "app/program_end.h"

#include "ui/prompts.h"

namespace vorkal {

void ContinueAndEnd(Console& console) {
  ContinueToEnd(console);
  throw ProgramEnd{0, {}};
}

void EndOnAnyKey(Console& console) {
  console.readKey();
  throw ProgramEnd{0, {}};
}

}  // namespace vorkal
