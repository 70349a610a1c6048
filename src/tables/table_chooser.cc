#include "tables/table_chooser.h"

namespace vorkal {

void ChooseTable(Session& s) { s.state.chosenTable.clear(); }

}  // namespace vorkal
