#pragma once

#include <string_view>

namespace vorkal {

/// The fixed work files of the program, all in the working directory. The work table itself
/// is WorkTable::kFile, which src/model/work_table.cc names alone.
namespace workfiles {

// The open table.
/// The next version of the work table, written whole before it takes the work table's place.
inline constexpr const char* kNextWorkTable = "wrk_03.txt";
/// The work table converted to UTF-8, from which the pages are made.
inline constexpr const char* kUtf8WorkTable = "wrk_02.txt";
/// Whether the work table holds changes that no table file has (see unsaved_changes.h).
inline constexpr const char* kChangeMarks = "f_changes.txt";
/// The field file of the loading, and the copy from which the work table is built.
inline constexpr const char* kLoadFields = "f_12_1.txt";
inline constexpr const char* kLoadFieldsCopy = "f_14_1.txt";
/// The versions kept for undo and redo: the prefix, a number of two digits or more, the
/// extension ("f_undo_01.txt").
inline constexpr std::string_view kUndoPrefix = "f_undo_";
inline constexpr std::string_view kRedoPrefix = "f_redo_";
inline constexpr std::string_view kVersionExtension = ".txt";

// The cell documents.
inline constexpr const char* kCellDocument = "cell.edit.txt";
inline constexpr const char* kCellDocumentCopy = "cell.edit.copy.txt";
inline constexpr const char* kCellEditorFile = "cell.edit.in.txt";
inline constexpr const char* kCellEditedInCodePage = "cell.edit.out.txt";
inline constexpr const char* kCellRenderedText = "cell.edit_indent.txt";
inline constexpr const char* kCellRenderedPage = "cell.edit_indent.htm";

// The table chooser's listing and its sort.
inline constexpr const char* kRawListing = "f_03.txt";
inline constexpr const char* kSortedListing = "f_04.txt";
inline constexpr const char* kListingEntries = "f_05.txt";
inline constexpr const char* kSortMergeResult = "sort_output.txt";
/// The sort's chunk files: the prefix, the chunk's number, the extension ("file_03_1.txt").
inline constexpr std::string_view kSortChunkPrefix = "file_03_";
inline constexpr std::string_view kSortChunkExtension = ".txt";

// The start.
/// The working directory's name, as other programs of the directory read it.
inline constexpr const char* kWorkDirRecord = "cur_dir.txt";
/// The outside-program probes: the listing of the working directory and what was found.
inline constexpr const char* kProbeListing = "check_01.txt";
inline constexpr const char* kProbeFound = "check_02.txt";
inline constexpr std::string_view kProbePrefix = "check_";
inline constexpr std::string_view kProbeExtension = ".txt";
/// The working directory's word-index programs, sorted by name.
inline constexpr const char* kIndexPrograms = "exe_files.txt";
/// The extract of the advertisement page's paragraph lines.
inline constexpr const char* kAdvertExtract = "oglasi.txt";
/// The lock that keeps a second program out of the working directory; it holds the number of
/// the process that works there.
inline constexpr const char* kDirectoryLock = "f_lock.txt";

}  // namespace workfiles
}  // namespace vorkal
