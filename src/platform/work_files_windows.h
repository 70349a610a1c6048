#pragma once

#include <windows.h>

#include <string>

#include "platform/work_files.h"

namespace vorkal {

/// Opens a work file as openWorkFile() does and returns its handle, or INVALID_HANDLE_VALUE
/// with errno set. `inherit`: programs started later get the handle (a log of theirs).
HANDLE openWorkHandle(const std::wstring& path, WorkFileAccess access, bool inherit = false);

}  // namespace vorkal
