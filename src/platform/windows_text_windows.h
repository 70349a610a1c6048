#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vorkal {

/// Text in a Windows code page (CP_ACP for file names, as the C library takes them) as the
/// UTF-16 text that the W functions of the system take, and back.
std::wstring wideText(std::string_view text, UINT codePage = CP_ACP);
std::string narrowText(std::wstring_view text, UINT codePage = CP_ACP);

/// Sets errno to the C library's code for a Windows error (GetLastError()), so that a
/// failure reads as strerror(errno) on both systems.
void setErrnoFromWindowsError(DWORD error);

/// The argument of a command line as a program's C library splits it again into `argument`:
/// quoted when it holds a blank or a quote, with backslashes before a quote doubled.
std::wstring quotedArgument(const std::wstring& argument);

}  // namespace vorkal
