/*
 * Supplies the Windows wording of the screens and the help as one constant table, reached through
 * platformTexts(). The POSIX table defines the same function, so a build must link just one of the
 * two.
 */
#include "platform/platform_texts.h"

#include <array>

namespace vorkal {
namespace {

// The entries follow the order of the checks that PlatformTexts gives, so the name and failure
// line of a check depend on its place here. The rule lengths are plain numbers and do not follow a
// changed text.
constexpr std::array<ProbeText, 6> kProbes{{
    {"cmd", 20, "Checking for cmd.exe"},
    {"find", 21, "Checking for find.exe"},
    {"findstr", 24, "Checking for findstr.exe"},
    {"sort", 21, "Checking for sort.exe"},
    {"convertcp", 21, "Checking for convertcp.exe!"},
    {"wordmill*.exe", 25, "Checking for wordmill*.exe"},
}};

// The first two literals have no comma between them and join into one entry, so twelve literals
// fill eleven places. A comma there would make one entry too many and stop the build.
constexpr std::array<const char*, 11> kDisplayAdvice{
    "FONT CONSOLAS OR LUCIDA CONSOLE MUST BE SELECTED IN THE PROGRAM EXECUTIVE WINDOW "
    "(command Prompt)",
    "Setting procedure (necessary for correct output):",
    "- move the mouse to the center of the upper bold edge of the runner window;",
    "- right mouse click;",
    "- select Properties from the drop-down menu;",
    "- select the Font tab;",
    "- this tab includes the Consolas or Lucida Console font.",
    "",
    "In the Layout tab, you select the size of the executable window.",
    "The size must be able to print the main commands without a break in multiple lines.",
    "The selected settings work when the program restarts.",
};

// Entries go to the fields by position, so a new field needs its value at the same place in both
// systems' tables. A backslash is written twice in the source and printed once.
constexpr PlatformTexts kTexts{
    "vorkal_free_01_007.exe",
    "convertcp.exe",
    "wget.exe",
    '\\',
    "cmd.exe, find.exe, findstr.exe, sort.exe, convertcp.exe, wget.exe, wordmill*.exe",
    kProbes,
    "The system path to the program is most likely to be configured.",
    "It is probably necessary to set the system path to the program.",
    "Check the contents of the txt-vorkal.7z file.",
    // Windows runs only names that end in .exe; it has no execute permission to lack.
    " is not executable (it needs the .exe ending)",
    kDisplayAdvice,
    "Indexing is done with a separate program wordmill*.exe",
    "Indexing takes place in a subdirectory \\wordmill",
    "view subfolder: \\wordmill\\htm_out",
    "Usage: www.SITE.exe [--help | --version]\n",
    "  It works in the current folder, which holds the tables (*.csv),\n"
    "  convertcp.exe and a program wordmill_*.exe; copies will do:\n"
    "    mkdir notes\n"
    "    cd notes\n"
    "    copy C:\\vorkal\\vorkal_free_01_007.exe www.example.com.exe\n"
    "    copy C:\\vorkal\\convertcp.exe C:\\vorkal\\wordmill_index.exe .\n"
    "    www.example.com.exe\n",
    "notepad",
    "explorer",
    "Exit status: 0 when ended from a menu, 1 when another program works in the\n"
    "folder, 2 for a wrong argument, 3 when scripted input ends, 0xC000013A after\n"
    "Ctrl-C or when the console window is closed.\n",
    "More in the manual: https://www.vorkal.example.com/manual.htm\n",
};

}  // namespace

// Returns the table itself, not a copy; its spans point at the static arrays above.
const PlatformTexts& platformTexts() {
  return kTexts;
}

}  // namespace vorkal
