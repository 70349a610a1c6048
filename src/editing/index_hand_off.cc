#include "editing/index_hand_off.h"

#include <algorithm>
#include <cstdio>

#include "cell/cell_document.h"
#include "cell/cell_files.h"
#include "cell/cell_page_renderer.h"
#include "core/convert_file.h"
#include "core/key_menu_loop.h"
#include "core/progress_line.h"
#include "core/settings.h"
#include "core/site_address.h"
#include "core/text.h"
#include "core/write_failure.h"
#include "export/table_page.h"
#include "model/calendar.h"
#include "model/work_table.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace vorkal {
namespace {

constexpr const char* kProgramListing = "exe_files.txt";
constexpr const char* kProgramLog = "wordmill.log";

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The row pages are made again from the table by every hand-off: none of them waits for the
// disk (a flush per page made a hand-off of many rows take hours).
constexpr Durability kPageDurability = Durability::noFlush;

// Renders a document in memory and writes its page once, into the index program's input;
// the page beside the table, `indexPageName(rowNumber)`, is a second name of it where the
// file system has such names. Returns the failure, if any.
std::optional<Failure> makePage(const std::vector<std::string>& document, int rowNumber) {
  const RenderedDocument rendered = renderCellDocument(documentLinesOf(joinLines(document)));
  const std::string page = indexPageName(rowNumber);
  const std::string input = std::string(kIndexInput) + "/" + page;
  if (auto failure = writeRenderedPage(rendered, input, kPageDurability)) return failure;
  // A page of an earlier hand-off makes way first: renaming over it would make ext4 write
  // the new page out at once.
  removeFile(page);
  if (linkFile(input, page)) return std::nullopt;
  return copyFile(input, page, kPageDurability);
}

bool restIsBlank(const Row& row) {
  return std::all_of(row.begin() + (row.empty() ? 0 : 1), row.end(),
                     [](const std::string& cell) { return trimSpaces(cell).empty(); });
}

// Makes the pages from the UTF-8 table: one per row up to a calendar marker row, then one
// for the whole calendar. Returns the failure, if any.
std::optional<Failure> makePages(Session& s, int columnCount) {
  WorkTableReader rows(kUtf8WorkTable, kUtf8ItemLimit);
  Row row;
  std::vector<std::string>& names = s.state.columnNames;
  names.clear();
  if (columnCount < 1 || !rows.readRow(row, columnCount)) return {};
  for (const auto& cell : row) names.emplace_back(trimSpaces(cell));

  int number = 1;
  bool calendar = false;
  std::vector<std::string> document;
  ProgressLine progress(s.console, s.clock, "index pages", "rows", 16);
  while (rows.readRow(row, columnCount)) {
    ++number;
    progress.update(number, s.state.rowCount);
    if (isMarkerRow(row.front())) {
      calendar = true;
      break;
    }
    document = rowDocument(number, row, names, true);
    if (auto failure = makePage(document, number)) return failure;
  }
  if (!calendar) return LeaveDocumentFiles(document);

  document = rowDocument(number, row, names, true);
  while (rows.readRow(row, columnCount)) {
    ++number;
    if (startsWithYear(row.front())) {
      document.emplace_back(28, '-');
      document.push_back(row.front() + " " + (row.size() > 1 ? row[1] : std::string()));
      document.emplace_back("  ");
    } else if (!restIsBlank(row)) {
      const auto lines = rowDocument(number, row, names, false);
      document.insert(document.end(), lines.begin(), lines.end());
    }
  }
  if (auto failure = makePage(document, number)) return failure;
  return LeaveDocumentFiles(document);
}

// Empties the index program's input directory of the pages of an earlier hand-off; the
// failure, if any. A directory that is a link is refused: emptying or filling it would
// reach wherever the link leads. Other files are not the program's to remove.
std::optional<Failure> prepareInput() {
  for (const char* directory : {kIndexDirectory, kIndexInput}) {
    if (isSymbolicLink(directory)) {
      return linkedDirectoryFailure(directory);
    }
  }
  if (!makeDirectory(kIndexInput)) {
    return otherFailure(std::string("cannot make the directory ") + kIndexInput);
  }
  const std::string directory = kIndexInput;
  // The pages of an earlier hand-off may be many: they are removed as they are listed.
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

}  // namespace

std::string FindIndexProgram() {
  std::vector<std::string> programs;
  forEachFile(".", [&programs](const std::string& name) {
    if (name.starts_with("wordmill_") && isExecutableFile(name)) programs.push_back(name);
  });
  return RecordIndexPrograms(std::move(programs));
}

std::string RecordIndexPrograms(std::vector<std::string> programs) {
  std::sort(programs.begin(), programs.end());
  // Made again by every search, so it does not wait for the disk.
  writeFileAtomically(kProgramListing, joinLines(programs), Durability::noFlush);
  std::string program;
  for (const auto& line : readLines(kProgramListing)) program = std::string(trimSpaces(line));
  return program;
}

std::string UnrunnableIndexProgramNote() {
  std::string unrunnable;
  forEachFile(".", [&unrunnable](const std::string& name) {
    if (name.starts_with("wordmill_") && !isExecutableFile(name) &&
        (unrunnable.empty() || name < unrunnable)) {
      unrunnable = name;
    }
  });
  if (unrunnable.empty()) return {};
  return unrunnable + " is not executable (it lacks the execute permission)";
}

namespace {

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

std::string indexStartName(const std::string& siteAddress) {
  return "zez." + siteNameForm(siteAddress) + executableSuffix();
}

void IndexHandOff(Session& s, int columnCount) {
  Console& console = s.console;
  std::optional<Failure> failure = prepareInput();
  if (!failure && !ConvertWorkTableToUtf8(s)) {
    failure = otherFailure("the table could not be converted to UTF-8 (convertcp)");
  }
  if (!failure) failure = makePages(s, columnCount);
  if (failure) {
    ReportWriteFailure(s, *failure);
    return;
  }

  const std::string program = FindIndexProgram();
  console.printLine(shownText(program));
  if (auto notStarted = startIndexProgram(s, program)) {
    console.printLine("The word-index program was not started: " + shownText(notStarted->detail));
  }
  showResults(console);
  EndOnAnyKey(console);
}

}  // namespace vorkal
