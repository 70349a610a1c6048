#include "editing/index_hand_off.h"

#include <algorithm>
#include <cstdio>

#include "cell/cell_document.h"
#include "cell/cell_files.h"
#include "cell/cell_page_renderer.h"
#include "core/convert_file.h"
#include "core/file_names.h"
#include "core/index_program.h"
#include "core/settings.h"
#include "core/site_address.h"
#include "core/text.h"
#include "export/table_page.h"
#include "model/calendar.h"
#include "model/work_table.h"
#include "platform/background_removal.h"
#include "platform/files.h"
#include "platform/platform_texts.h"
#include "platform/processes.h"
#include "platform/temporary_files.h"
#include "ui/progress_line.h"
#include "ui/write_failure.h"

namespace vorkal {
namespace {

constexpr const char* kProgramLog = "wordmill.log";

// The row pages are made again from the table by every hand-off: none of them waits for the
// disk (a flush per page made a hand-off of many rows take hours).
constexpr Durability kPageDurability = Durability::noFlush;

// The pages of this program in kIndexInput and beside the table, known by their mark.
bool ownedPage(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return isIndexPageName(slash == std::string::npos ? std::string_view(path)
                                                    : std::string_view(path).substr(slash + 1)) &&
         isHandOffPage(path);
}

// Where the pages of the hand-off before go, to be removed off the user's path: the old input
// directory under a hidden name, and `beside`, a hidden directory beside it, for the old
// pages beside the table. Empty names where there is no such place: the old pages are then
// removed at once. `notes` gathers the lines that name the files of the user's that keep a
// page from its place.
struct OldPages {
  std::string aside;
  std::string beside;
  std::vector<std::string> notes;
};

// The name under which the hidden directory for the old pages beside the table is made.
constexpr const char* kBesideAside = "wordmill/beside";

// Frees the name `page` beside the table for a new page: an old page of the program's goes
// aside (renaming over it, or removing its last name, would make the file system write out
// or free blocks on the user's path). False, with a note, when something of the user's has
// the name: it stays as it is.
bool freeBeside(const std::string& page, OldPages& old) {
  if (!pathTaken(page)) return true;
  if (!ownedPage(page)) {
    old.notes.push_back(page + " is not one of the program's pages: it stays as it is, and " +
                        "the page of that name is in " + kIndexInput + " only.");
    return false;
  }
  if (old.beside.empty() || !moveEntry(page, old.beside + "/" + page)) removeFile(page);
  return !pathTaken(page);
}

// True when the name `page` in the index program's input is free for a new page; false,
// with a note, when something of the user's stands there and stays.
bool freeInInput(const std::string& page, OldPages& old) {
  const std::string input = std::string(kIndexInput) + "/" + page;
  if (!pathTaken(input)) return true;
  old.notes.push_back(input + " is not one of the program's pages: it stays as it is, and " +
                      "the page of that name is beside the table only.");
  return false;
}

// Gives the page file `input` its second name `page` beside the table. Copies where the file
// system has no second names. The failure, if any.
std::optional<Failure> linkBeside(const std::string& input, const std::string& page) {
  if (linkFile(input, page)) return std::nullopt;
  return copyFile(input, page, kPageDurability);
}

// Renders a document in memory and writes its page once, into the index program's input;
// the page beside the table, `indexPageName(rowNumber)`, is a second name of it where the
// file system has such names. A name that something of the user's holds is left to it.
// Returns the failure, if any.
std::optional<Failure> makePage(const std::vector<std::string>& document, int rowNumber,
                                OldPages& old) {
  const RenderedDocument rendered =
      renderCellDocument(documentLinesOf(joinLines(document)), PageMark::handOff);
  const std::string page = indexPageName(rowNumber);
  const std::string input = std::string(kIndexInput) + "/" + page;
  const bool toInput = freeInInput(page, old);
  if (toInput) {
    if (auto failure = writeRenderedPage(rendered, input, kPageDurability)) return failure;
  }
  if (!freeBeside(page, old)) return std::nullopt;
  if (toInput) return linkBeside(input, page);
  return writeRenderedPage(rendered, page, kPageDurability);
}

// Puts the page file `made` (a work file) in the index program's input and beside the table
// under the name `page`, where nothing of the user's holds it. The failure, if any.
std::optional<Failure> placePage(const std::string& made, const std::string& page, OldPages& old) {
  const std::string input = std::string(kIndexInput) + "/" + page;
  const bool toInput = freeInInput(page, old);
  if (toInput) {
    if (auto failure = linkOrCopyFile(made, input)) return failure;
  }
  if (!freeBeside(page, old)) return std::nullopt;
  return linkBeside(toInput ? input : made, page);
}

bool isBlankRow(const Row& row) {
  return std::all_of(row.begin(), row.end(),
                     [](const std::string& cell) { return trimSpaces(cell).empty(); });
}

void writeLines(AtomicFileWriter& file, const std::vector<std::string>& lines) {
  for (const auto& line : lines) file.writeLine(line);
}

// The one page of the calendar, from its marker row `row` (number `number`) to the end of
// the table. Its document may be as large as the table, so it goes to the document file as
// it is made, and the page is laid out from that file as it is read; both stay behind with
// the laid-out text and the document's copy. The page is named after the last row read.
std::optional<Failure> makeCalendarPage(Session& s, WorkTableReader& rows, Row& row, int number,
                                        int columnCount, OldPages& old, ProgressLine& progress) {
  using namespace cellfiles;
  const std::vector<std::string>& names = s.state.columnNames;
  AtomicFileWriter document(kDocument, kCellFileDurability);
  writeLines(document, rowDocument(number, row, names, true));
  while (rows.readRow(row, columnCount)) {
    ++number;
    progress.update(number, s.state.rowCount);
    if (leadsWithCalendarYear(row.front())) {
      document.writeLine(std::string(28, '-'));
      document.writeLine(row.front() + " " + (row.size() > 1 ? row[1] : std::string()));
      document.writeLine("  ");
    } else if (!isBlankRow(row)) {
      // A note row, whichever of its cells the note was written in.
      writeLines(document, rowDocument(number, row, names, false));
    }
  }
  if (!document.commit()) return document.failure();
  if (auto failure = copyFile(kDocument, kDocumentCopy, kCellFileDurability)) return failure;
  if (auto failure = renderDocumentFile(kDocument, kRenderedText, kRenderedPage,
                                        kCellFileDurability, PageMark::handOff)) {
    return failure;
  }
  return placePage(kRenderedPage, indexPageName(number), old);
}

// Makes the pages from the UTF-8 table: one per row up to a calendar marker row, then one
// for the whole calendar. Returns the failure, if any.
std::optional<Failure> makePages(Session& s, int columnCount, OldPages& old) {
  WorkTableReader rows(kUtf8WorkTable, kUtf8ItemLimit);
  Row row;
  std::vector<std::string>& names = s.state.columnNames;
  names.clear();
  if (columnCount < 1 || !rows.readRow(row, columnCount)) return {};
  for (const auto& cell : row) names.emplace_back(trimSpaces(cell));

  int number = 1;
  std::vector<std::string> document;
  ProgressLine progress(s.console, s.clock, "index pages", "rows", 16);
  while (rows.readRow(row, columnCount)) {
    ++number;
    progress.update(number, s.state.rowCount);
    if (isMarkerRow(row.front())) {
      return makeCalendarPage(s, rows, row, number, columnCount, old, progress);
    }
    document = rowDocument(number, row, names, true);
    if (auto failure = makePage(document, number, old)) return failure;
  }
  return LeaveDocumentFiles(document, PageMark::handOff);
}

// Removes the earlier hand-off's pages from the index program's input directory where no
// directory could be set aside for them; the failure, if any.
std::optional<Failure> removeOldPagesInPlace() {
  const std::string directory = kIndexInput;
  bool emptied = true;
  forEachFile(directory, [&directory, &emptied](const std::string& name) {
    const std::string path = directory + "/" + name;
    if (ownedPage(path)) {
      removeFile(path);
      emptied = emptied && !pathTaken(path);
    }
  });
  if (!emptied) return otherFailure("cannot empty the directory " + directory);
  return std::nullopt;
}

// Clears the index program's input directory of the pages of an earlier hand-off, which
// may be many: the directory is set aside whole and a new one takes its place; every entry
// in it that is not one of the program's pages goes back into the new one at once (a kill
// before that is mended by the next start, see RemoveLeftoverIndexPages). A hidden directory
// beside it takes the old pages beside the table. The failure, if any. A directory that is a
// link is refused: emptying or filling it would reach wherever the link leads.
std::optional<Failure> prepareInput(OldPages& old) {
  for (const char* directory : {kIndexDirectory, kIndexInput}) {
    if (isSymbolicLink(directory)) {
      return linkedDirectoryFailure(directory);
    }
  }
  if (!makeDirectory(kIndexDirectory)) {
    return otherFailure(std::string("cannot make the directory ") + kIndexDirectory);
  }
  if (isDirectory(kIndexInput)) {
    if (auto aside = setDirectoryAside(kIndexInput)) old.aside = *aside;
  }
  if (!makeDirectory(kIndexInput)) {
    return otherFailure(std::string("cannot make the directory ") + kIndexInput);
  }
  if (old.aside.empty()) {
    if (auto failure = removeOldPagesInPlace()) return failure;
  } else {
    moveOthersBack(old.aside, kIndexInput, ownedPage);
  }
  const std::string beside = temporaryNameFor(kBesideAside);
  if (makeDirectory(beside)) old.beside = beside;
  return std::nullopt;
}

// Hands the old pages to a removal off the user's path.
void removeOldPages(const OldPages& old) {
  std::vector<std::string> directories;
  for (const std::string* directory : {&old.beside, &old.aside}) {
    if (!directory->empty() && isDirectory(*directory)) directories.push_back(*directory);
  }
  if (!directories.empty()) removeInBackground(std::move(directories), ownedPage);
}

// Copies the program to its start name, beside it and into the index directory, and starts
// that copy there. The failure, if any.
std::optional<Failure> startIndexProgram(Session& s, const std::string& program) {
  if (program.empty()) {
    if (std::string note = UnrunnableIndexProgramNote(); !note.empty()) {
      return otherFailure(std::move(note));
    }
    return otherFailure("no word-index program (wordmill_*) in the working directory");
  }
  const std::string startName = indexStartName(s.state.siteAddress);
  if (auto failure = copyProgram(program, startName)) return failure;
  const std::string installed = std::string(kIndexDirectory) + "/" + startName;
  if (auto failure = copyProgram(startName, installed)) return failure;
  if (!s.processes.startDetached({currentDirectory() + "/" + installed}, kIndexDirectory,
                                 kProgramLog)) {
    return otherFailure("cannot start " + installed);
  }
  return std::nullopt;
}

void showResults(Console& console) {
  const PlatformTexts& texts = platformTexts();
  for (const char* line :
       {"", "============ INDEXING RESULTS ===========", "", texts.indexProgramLine,
        texts.indexFolderLine, "", texts.indexResultLine,
        "view files: page*.htm, index*.htm, i_*.htm, s_*.htm",
        "You can access the index of all words by double-clicking on any word."}) {
    console.printLine(line);
  }
  console.printLine(std::string("Info: ") + settings::kMakerAddress);
  console.printLine();
  console.printLine("<...> any key to continue and end");
}

}  // namespace

std::vector<std::string> rowDocument(int rowNumber, const Row& cells,
                                     const std::vector<std::string>& columnNames,
                                     bool blankAfterCaption) {
  const std::string rowLine = "row =" + std::to_string(rowNumber) + "  " + std::string(57, '-');
  std::vector<std::string> lines;
  for (std::size_t column = 0; column < cells.size(); ++column) {
    lines.push_back(rowLine);
    lines.push_back("col =" + std::to_string(column + 1) + "  name = " +
                    (column < columnNames.size() ? columnNames[column] : std::string()));
    if (blankAfterCaption) lines.emplace_back("  ");
    for (auto& line : cellDocumentLines(cells[column])) lines.push_back(std::move(line));
  }
  return lines;
}

std::string indexPageName(int rowNumber) {
  char name[32];
  std::snprintf(name, sizeof name, "f_%05d.htm", rowNumber);
  return name;
}

bool isIndexPageName(std::string_view name) {
  constexpr std::string_view kStart = "f_";
  constexpr std::string_view kEnd = ".htm";
  if (name.size() < kStart.size() + 5 + kEnd.size() || !name.starts_with(kStart) ||
      !name.ends_with(kEnd)) {
    return false;
  }
  const std::string_view digits =
      name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

void RemoveLeftoverIndexPages() {
  if (isSymbolicLink(kIndexDirectory)) return;
  std::vector<std::string> directories;
  // What the user kept in the input directory goes back first, before anything is removed:
  // a hand-off cut short may have left it aside.
  const bool inputUsable = !isSymbolicLink(kIndexInput);
  for (const auto& leftover : leftoverAsideDirectories(kIndexInput)) {
    if (inputUsable && makeDirectory(kIndexInput)) {
      moveOthersBack(leftover, kIndexInput, ownedPage);
    }
    directories.push_back(leftover);
  }
  for (const auto& leftover : leftoverAsideDirectories(kBesideAside)) {
    moveOthersBack(leftover, ".", ownedPage);
    directories.push_back(leftover);
  }
  if (!directories.empty()) removeInBackground(std::move(directories), ownedPage);
}

std::string indexStartName(const std::string& siteAddress) {
  return "zez." + siteNameForm(siteAddress) + executableSuffix();
}

bool IndexHandOff(Session& s, int columnCount) {
  Console& console = s.console;
  OldPages old;
  std::optional<Failure> failure = prepareInput(old);
  if (!failure && !ConvertWorkTableToUtf8(s)) {
    failure = otherFailure("the table could not be converted to UTF-8 (convertcp)");
  }
  if (!failure) failure = makePages(s, columnCount, old);
  removeOldPages(old);
  const int codePage = s.state.codePageNumber();
  for (const auto& note : old.notes) console.printLine(shownFileName(note, codePage));
  if (failure) {
    ReportWriteFailure(s, *failure);
    return false;
  }

  const std::string program = FindIndexProgram();
  console.printLine(shownFileName(program, codePage));
  if (auto notStarted = startIndexProgram(s, program)) {
    console.printLine("The word-index program was not started: " +
                      shownFileName(notStarted->detail, codePage));
  }
  showResults(console);
  console.readKey();
  return true;
}

}  // namespace vorkal
