#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cell/cell_page_renderer.h"
#include "core/work_files.h"
#include "platform/files.h"

namespace vorkal {

/// The files through which a cell document travels.
namespace cellfiles {
inline constexpr const char* kDocument = workfiles::kCellDocument;
inline constexpr const char* kDocumentCopy = workfiles::kCellDocumentCopy;
inline constexpr const char* kEditorFile = workfiles::kCellEditorFile;
inline constexpr const char* kEditedInCodePage = workfiles::kCellEditedInCodePage;
inline constexpr const char* kRenderedText = workfiles::kCellRenderedText;
inline constexpr const char* kRenderedPage = workfiles::kCellRenderedPage;
}  // namespace cellfiles

/// The cell files are scratch copies, made again from the table for every cell that is
/// shown or edited: none of them waits for the disk.
inline constexpr Durability kCellFileDurability = Durability::noFlush;

/// Copies `source` over `target`; false when it could not.
bool CopyCellFile(const std::string& source, const std::string& target);

/// Writes a document's lines, each ended by CR LF, as the document file and its copy.
/// Returns why the document file could not be written, if it could not.
std::optional<Failure> WriteDocumentFiles(const std::vector<std::string>& lines);

/// Renders the document file into the laid-out text and its page (see CellPageRenderer).
void RenderDocumentFile();

/// Leaves a document made in memory as a rendered document leaves it on disk: the document
/// file, its copy, the laid-out text and the page (marked with `mark`, as the pages made
/// from it are). Nothing for a document without lines. Returns the first failure, if any.
std::optional<Failure> LeaveDocumentFiles(const std::vector<std::string>& lines,
                                          PageMark mark = PageMark::none);

}  // namespace vorkal
