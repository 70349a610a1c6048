/*
 * Answers the program's command line without starting it. commandLineReply sorts the arguments
 * into none, a lone known option, or an error, and returns the text, stream and exit status;
 * printing is left to the caller. helpText joins fixed paragraphs with the platform's own texts
 * and the key table laid out by keyLines. versionText compares the code pages this build converts
 * with those the program offers.
 */
#include "app/command_line.h"

#include <algorithm>

#include "core/settings.h"
#include "core/text.h"
#include "platform/code_page.h"
#include "platform/platform_texts.h"

namespace vorkal {
namespace {

// The keys of every menu, one entry per menu; a menu's keys may run over several lines.
// Each line reads "<key> what it does", the keys in the order of the menu.
struct MenuKeys {
  const char* menu;
  std::vector<const char*> lines;
};

// Typed by hand and not derived from the menus' own tables, such as kCodePageMenu, so a key added
// or changed there has to be changed here as well for --help to stay true.
const MenuKeys kMenuKeys[] = {
    {"start", {"1 yes, continue   2 no, end"}},
    {"code page", {"1 list   2 step through   3 select by number   4 end"}},
    {"main menu", {"1 edit a table   2 create a table   8 end"}},
    {"table chooser", {"1 list   2 step through   3 select by number   8 back"}},
    {"new table", {"1 create   8 back"}},
    {"editing loop",
     {"1 or Enter edit the cell in your editor   v view it",
      "2 edit menu   3 grid   9 save, then the save menu"}},
    {"edit menu",
     {"1 insert rows   2 delete rows   3 grid   4 columns",
      "5 calendar   6 delete calendar rows   8 back"}},
    {"columns", {"1 list   2 rename   3 insert or append   4 delete   8 back"}},
    {"grid",
     {"arrows or 1 2 3 4 move   + - or PgDn PgUp a page down, up",
      "7 jump to a row   5 widen   6 narrow again   8 pin the column",
      "f find   c today's calendar day   v view the cell",
      "q, a move the row up, down   = copy it below",
      "* copy it to row 2   i copy and insert   d delete rows",
      "u undo   r redo   Home, End the first, the last row",
      "b backup   h help   Enter or 9 back"}},
    {"cell viewer", {"arrows or 1 2 3 4 move   Enter edit   b file manager", "any other key back"}},
    {"save menu",
     {"2 copy under a new name   3 word index, end   8 exit:",
      "then 1 or Enter go on editing, 9 end"}},
};

// Labels are resized to this width after two leading blanks, so a menu name longer than 15
// characters would be cut and one of 15 would touch its keys. The longest now, "table chooser",
// fills 2 + 13 = 15 and leaves two blanks.
constexpr std::size_t kMenuColumn = 17;  // where the keys of a menu begin

std::string keyLines() {
  std::string text;
  for (const auto& menu : kMenuKeys) {
    std::string label = std::string("  ") + menu.menu;
    for (const char* line : menu.lines) {
      // For a menu's first line this pads the label; for later lines the label was cleared below,
      // so it becomes 17 blanks and the keys line up. "grid" thus prints its name once, followed
      // by seven indented lines.
      label.resize(kMenuColumn, ' ');
      text += label + line + "\n";
      label.clear();
    }
  }
  return text;
}

}  // namespace

std::string helpText() {
  const PlatformTexts& texts = platformTexts();
  const std::string name = settings::kProgramBaseName;
  const std::string separator(1, texts.pathSeparator);
  // Starting from a std::string makes the + signs that follow join text, since two string literals
  // cannot be added. Usage, start, editor, file manager, exit status and closing texts come from
  // the platform, as does the path separator.
  return std::string(texts.helpUsage) + "\n" + name +
         " keeps short text documents in a table: a semicolon-separated\n"
         ".csv file whose first line names the columns. It shows the table in a text\n"
         "grid, edits a cell in your editor, adds a calendar, saves the table with an\n"
         "HTML page and hands its rows to a word index.\n"
         "\n"
         "Start:\n"
         "  The program takes its site address from its own name, so it is started\n"
         "  under a name holding \"www.\", \"http.\" or \"https.\".\n" +
         texts.helpStart +
         "  Standard input that is not a terminal is a script: every byte is a key, and\n"
         "  typed answers are lines.\n"
         "\n"
         "Settings (environment):\n"
         "  VORKAL_AD_URL        the advertisement page read at start (file:// is read\n"
         "                       directly; default: the maker's page, through wget)\n"
         "  VISUAL, EDITOR       the cell editor (default: " +
         texts.helpEditorDefault +
         ")\n"
         "  VORKAL_FILE_MANAGER  opened on the working directory from the cell viewer\n"
         "                       (default: " +
         texts.helpFileManagerDefault +
         ")\n"
         "\n"
         "Files (in the current directory):\n"
         "  *.csv                the tables; a save writes f_<time>.csv and its page\n"
         "                       f_<time>.htm, with a copy of the page in htm_out" +
         separator +
         "\n"
         "  wordmill" +
         separator + "htm_out" + separator +
         "    the word index of the last hand-off (index.htm)\n"
         "  f_lock.txt           held while a program works in the directory\n"
         "  f_changes.txt        says whether the work table holds unsaved changes; the\n"
         "                       next start keeps them as f_<time>.csv\n"
         "  f_undo_*.txt, f_redo_*.txt\n"
         "                       versions kept for undo and redo in the grid\n"
         "  wrk_0*.txt, f_*.txt, cell.edit*.txt, check_*.txt, ...\n"
         "                       work files, left in place\n"
         "\n"
         "Keys (a key acts at once; typed answers end with Enter):\n" +
         keyLines() + "\n" + texts.helpExitStatus + "\n" + texts.helpMore;
}

// Each number brings its own leading blank, so pages 1250 and 65001 give "code pages: 1250 65001"
// with no separator to trim. An empty list reads "code pages: none".
std::string versionText(const BuildInfo& build) {
  std::string text = std::string(settings::kProgramBaseName) + " " + build.version + "\n";
  text += "code pages:";
  for (const int codePage : build.codePages) text += " " + std::to_string(codePage);
  if (build.codePages.empty()) text += " none";
  text += "\nconverter: " + build.converter + "\n";
  std::string missing;
  // Collects the offered pages absent from the build, in the order they are offered. When there
  // are none, the closing line is dropped altogether instead of being printed empty.
  for (const int codePage : kOfferedCodePages) {
    if (std::find(build.codePages.begin(), build.codePages.end(), codePage) ==
        build.codePages.end()) {
      missing += " " + std::to_string(codePage);
    }
  }
  if (!missing.empty()) text += "not converted on this system:" + missing + "\n";
  return text;
}

// The size tests make each option valid only by itself, so "--help --version" is an error and not
// two answers. The two successful replies keep the defaults of CommandLineReply: standard output
// and status 0.
std::optional<CommandLineReply> commandLineReply(const std::vector<std::string>& arguments,
                                                 const BuildInfo& build) {
  if (arguments.empty()) return std::nullopt;
  if (arguments.size() == 1 && arguments[0] == "--help") return CommandLineReply{helpText()};
  if (arguments.size() == 1 && arguments[0] == "--version") {
    return CommandLineReply{versionText(build)};
  }
  // The first argument that cannot stand where it stands: anything after a first one, or a
  // first one that is neither option.
  const bool firstKnown = arguments[0] == "--help" || arguments[0] == "--version";
  // A known first argument standing alone has already returned, so arguments[1] exists here. For
  // "--help x" the message names "x"; for "x --help" it names "x" too, as the first one is already
  // wrong.
  const std::string& wrong = firstKnown ? arguments[1] : arguments[0];
  return CommandLineReply{std::string(settings::kProgramBaseName) + ": unknown argument \"" +
                              shownText(wrong) +
                              "\" (the program takes --help or --version alone)\n",
                          true, 2};
}

}  // namespace vorkal
