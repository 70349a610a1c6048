#pragma once

#include <string>

namespace vorkal {

/// The files through which a cell document travels.
namespace cellfiles {
inline constexpr const char* kDocument = "cell.edit.txt";
inline constexpr const char* kDocumentCopy = "cell.edit.copy.txt";
inline constexpr const char* kEditorFile = "cell.edit.in.txt";
inline constexpr const char* kEditedInCodePage = "cell.edit.out.txt";
inline constexpr const char* kRenderedText = "cell.edit_indent.txt";
inline constexpr const char* kRenderedPage = "cell.edit_indent.htm";
}  // namespace cellfiles

/// Copies `source` over `target`; false when it could not.
bool CopyCellFile(const std::string& source, const std::string& target);

}  // namespace vorkal
