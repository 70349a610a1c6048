/*
 * Holds the POSIX wording of the screens and the help as constants, and hands it out through
 * platformTexts(). The probe and advice arrays are built first, and the table refers to them by
 * span. Each probe's rule length equals the length of its failure line, as in "Checking for
 * convertcp!" with 23, so change both together.
 */
#include "platform/platform_texts.h"

#include <array>

namespace vorkal {
namespace {

// The checks read the working directory themselves: its listing, searched and sorted, then
// the two companions in it.
constexpr std::array<ProbeText, 6> kProbes{{
    {"listing", 32, "Checking the directory's listing"},
    {"search", 32, "Checking the search of a listing"},
    {"search (lines only)", 32, "Checking the search of a listing"},
    {"sort", 30, "Checking the sort of a listing"},
    {"convertcp", 23, "Checking for convertcp!"},
    {"wordmill_*", 23, "Checking for wordmill_*"},
}};

// The size is fixed: an entry too many does not compile, but one too few leaves a null pointer at
// the end.
constexpr std::array<const char*, 11> kDisplayAdvice{
    "A MONOSPACED FONT AND UTF-8 MUST BE SELECTED IN THE TERMINAL",
    "Setting procedure (necessary for correct output):",
    "- open the preferences (the profile) of your terminal;",
    "- select a monospaced font, such as DejaVu Sans Mono;",
    "- keep its character encoding at UTF-8;",
    "- set LANG to a UTF-8 locale when `locale` names another.",
    "",
    "Make the window at least 80 columns wide and 24 lines high: the main commands",
    "then print without a break in multiple lines.",
    "A screen taller than the window stops after each screenful.",
    "The grid follows a change of the window's size at once.",
};

// The values are matched to the fields of PlatformTexts by position. Nearly all are plain strings,
// so two swapped entries still compile and show up on the wrong screen. "vi" and "xdg-open" repeat
// the defaults that runEditor() and openFileManager() use; change them together.
constexpr PlatformTexts kTexts{
    "vorkal_free_01_007",
    "convertcp",
    "wget",
    '/',
    "the working directory's listing, convertcp, wget, wordmill_*",
    kProbes,
    "The working directory could not be read or its check files written.",
    "The working directory could not be read or its check files written.",
    "Link or copy it into the working directory (see the README or man vorkal).",
    " is not executable (it lacks the execute permission)",
    kDisplayAdvice,
    "Indexing is done with a separate program wordmill_*",
    "Indexing takes place in a subdirectory wordmill/",
    "view subfolder: wordmill/htm_out/",
    "Usage: www.SITE [--help | --version]\n",
    "  It works in the current directory, which holds the tables (*.csv),\n"
    "  convertcp and a program wordmill_*; links to the installed ones will do:\n"
    "    mkdir notes && cd notes\n"
    "    ln -s /usr/bin/vorkal_free_01_007 www.example.com\n"
    "    ln -s /usr/bin/convertcp /usr/bin/wordmill_index .\n"
    "    ./www.example.com\n",
    "vi",
    "xdg-open",
    "Exit status: 0 when ended from a menu, 1 when another program works in the\n"
    "directory, 2 for a wrong argument, 3 when scripted input ends, 128+N when\n"
    "ended by signal N.\n",
    "The manual: man ./docs/vorkal.1 in the sources; once installed, man vorkal\n",
};

}  // namespace

// The table is static, so the reference and the strings in it stay valid for the whole run.
const PlatformTexts& platformTexts() {
  return kTexts;
}

}  // namespace vorkal
