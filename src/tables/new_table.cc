#include "tables/new_table.h"

namespace vorkal {

void CreateTable(Session&) {}

}  // namespace vorkal
