#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vorkal {

/// Text in a Windows code page as the UTF-16 text that the W functions of the system take,
/// and back. The program's own text for file names, command lines and the environment is
/// UTF-8 (CP_UTF8, the default) on every system; every call of the system that takes or
/// gives a name goes through these. Bytes that form no character become U+FFFD, and a lone
/// surrogate of a UTF-16 name becomes the UTF-8 of U+FFFD: neither is ever an error.
std::wstring wideText(std::string_view text, UINT codePage = CP_UTF8);
std::string narrowText(std::wstring_view text, UINT codePage = CP_UTF8);

/// Sets errno to the C library's code for a Windows error (GetLastError()), so that a
/// failure reads as strerror(errno) on both systems.
void setErrnoFromWindowsError(DWORD error);

/// The argument of a command line as a program's C library splits it again into `argument`:
/// quoted when it holds a blank or a quote, with backslashes before a quote doubled.
std::wstring quotedArgument(const std::wstring& argument);

}  // namespace vorkal
