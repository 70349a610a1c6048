#pragma once

#include "core/work_files.h"

namespace vorkal::settings {

/// The program's base name; its file name on this system is in platformTexts().
inline constexpr const char* kProgramBaseName = "vorkal_free_01_007";

/// Web addresses shown on the program's screens and pages.
inline constexpr const char* kMakerAddress = "https://www.vorkal.example.com";
inline constexpr const char* kConvertcpPage = "https://www.vorkal.example.com/convertcp";
inline constexpr const char* kWgetPage = "https://www.gnu.org/software/wget/";
inline constexpr const char* kUserManualPage = "https://www.vorkal.example.com/manual.htm";
/// The advertisement page, unless VORKAL_AD_URL names another.
inline constexpr const char* kAdvertisementPage = "www.vorkal.example.com/oglasi/oglasi.htm";

/// The work file whose lock keeps a second program out of the working directory; it holds the
/// number of the process that works there.
inline constexpr const char* kDirectoryLockFile = workfiles::kDirectoryLock;
/// The exit status of a program that found another one working in its directory, or could
/// not take the directory lock.
inline constexpr int kExitDirectoryInUse = 1;

inline constexpr const char* kRightsHolderLine = "Copyright (c) the vorkal authors, 2026";

}  // namespace vorkal::settings
