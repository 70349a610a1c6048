#pragma once

#include <memory>

#include "platform/code_page.h"

namespace vorkal {

/// The system's converter between two supported code pages (iconv, or the Windows code
/// page functions); null when either is not supported. CodePageConverter::open hands out
/// this one, or a faster one that gives the same text.
std::unique_ptr<CodePageConverter> openSystemConverter(int fromCodePage, int toCodePage);

}  // namespace vorkal
