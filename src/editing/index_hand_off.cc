#include "editing/index_hand_off.h"

#include <algorithm>
#include <cstdio>

#include "cell/cell_document.h"
#include "cell/cell_files.h"
#include "cell/cell_page_renderer.h"
#include "core/convert_file.h"
#include "core/file_names.h"
#include "core/index_program.h"
#include "core/key_menu_loop.h"
#include "core/progress_line.h"
#include "core/settings.h"
#include "core/site_address.h"
#include "core/text.h"
#include "core/write_failure.h"
#include "export/table_page.h"
#include "model/calendar.h"
#include "model/work_table.h"
#include "platform/background_removal.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/temporary_files.h"

namespace vorkal {
namespace {

constexpr const char* kProgramLog = "wordmill.log";

// The row pages are made again from the table by every hand-off: none of them waits for the
// disk (a flush per page made a hand-off of many rows take hours).
constexpr Durability kPageDurability = Durability::noFlush;

// Where the pages of the hand-off before go, to be removed off the user's path: the old input
// directory under a hidden name, and in it `beside` for the old pages beside the table.
// Empty names where there is no such place: the old pages are then removed at once.
struct OldPages {
  std::string aside;
  std::string beside;
};

// Gives `input` its second name `page` beside the table, putting an earlier page of that
// name aside first: renaming over it, or removing its last name, would make the file system
// write out or free blocks on the user's path. Copies where the file system has no second
// names. The failure, if any.
std::optional<Failure> nameBeside(const std::string& input, const std::string& page,
                                  const OldPages& old) {
  if (!old.beside.empty()) moveEntry(page, old.beside + "/" + page);
  if (linkFile(input, page)) return std::nullopt;
  removeFile(page);
  if (linkFile(input, page)) return std::nullopt;
  return copyFile(input, page, kPageDurability);
}

// Renders a document in memory and writes its page once, into the index program's input;
// the page beside the table, `indexPageName(rowNumber)`, is a second name of it where the
// file system has such names. Returns the failure, if any.
std::optional<Failure> makePage(const std::vector<std::string>& document, int rowNumber,
                                const OldPages& old) {
  const RenderedDocument rendered = renderCellDocument(documentLinesOf(joinLines(document)));
  const std::string page = indexPageName(rowNumber);
  const std::string input = std::string(kIndexInput) + "/" + page;
  if (auto failure = writeRenderedPage(rendered, input, kPageDurability)) return failure;
  return nameBeside(input, page, old);
}

bool restIsBlank(const Row& row) {
  return std::all_of(row.begin() + (row.empty() ? 0 : 1), row.end(),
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
                                        int columnCount, const OldPages& old,
                                        ProgressLine& progress) {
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
    } else if (!restIsBlank(row)) {
      writeLines(document, rowDocument(number, row, names, false));
    }
  }
  if (!document.commit()) return document.failure();
  if (auto failure = copyFile(kDocument, kDocumentCopy, kCellFileDurability)) return failure;
  if (auto failure =
          renderDocumentFile(kDocument, kRenderedText, kRenderedPage, kCellFileDurability)) {
    return failure;
  }
  const std::string page = indexPageName(number);
  const std::string input = std::string(kIndexInput) + "/" + page;
  if (auto failure = linkOrCopyFile(kRenderedPage, input)) return failure;
  return nameBeside(input, page, old);
}

// Makes the pages from the UTF-8 table: one per row up to a calendar marker row, then one
// for the whole calendar. Returns the failure, if any.
std::optional<Failure> makePages(Session& s, int columnCount, const OldPages& old) {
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
  return LeaveDocumentFiles(document);
}

// Removes the earlier hand-off's pages from the index program's input directory where no
// directory could be set aside for them; the failure, if any.
std::optional<Failure> removeOldPagesInPlace() {
  const std::string directory = kIndexInput;
  forEachFile(directory, [&directory](const std::string& name) {
    if (isIndexPageName(name)) removeFile(directory + "/" + name);
  });
  bool emptied = true;
  forEachFile(directory, [&emptied](const std::string& name) {
    if (isIndexPageName(name)) emptied = false;
  });
  if (!emptied) return otherFailure("cannot empty the directory " + directory);
  return std::nullopt;
}

bool ownedPage(std::string_view name) {
  return isIndexPageName(name);
}

// Clears the index program's input directory of the pages of an earlier hand-off, which
// may be many: the directory is set aside whole, with a place in it for the old pages beside
// the table, and a new one takes its place; the files in it that are not the program's pages
// go back into the new one. The failure, if any. A directory that is a link is refused:
// emptying or filling it would reach wherever the link leads.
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
    old.aside = temporaryNameFor(kIndexInput);
  } else {
    moveOthersBack(old.aside, kIndexInput, ownedPage);
  }
  if (makeDirectory(old.aside + "/beside")) old.beside = old.aside + "/beside";
  return std::nullopt;
}

// Hands the old pages to a removal off the user's path.
void removeOldPages(const OldPages& old) {
  std::vector<std::string> directories;
  if (!old.beside.empty()) directories.push_back(old.beside);
  if (isDirectory(old.aside)) directories.push_back(old.aside);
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
  for (const char* line :
       {"", "============ INDEXING RESULTS ===========", "",
        "Indexing is done with a separate program wordmill*.exe",
        "Indexing takes place in a subdirectory \\wordmill", "",
        "view subfolder: \\wordmill\\htm_out",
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
  for (const auto& leftover : leftoverAsideDirectories(kIndexInput)) {
    directories.push_back(leftover + "/beside");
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
  if (failure) {
    ReportWriteFailure(s, *failure);
    return false;
  }

  const std::string program = FindIndexProgram();
  const int codePage = s.state.codePageNumber();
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
