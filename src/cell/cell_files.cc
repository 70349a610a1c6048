#include "cell/cell_files.h"

#include "platform/files.h"

namespace vorkal {

bool CopyCellFile(const std::string& source, const std::string& target) {
  return !copyFile(source, target, kCellFileDurability);
}

}  // namespace vorkal
