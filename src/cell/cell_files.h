#pragma once

#include <string>

#include "core/session.h"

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

/// Converts a file with the convertcp companion: `convertcp FROM TO /i "in" /o "out"`.
/// Returns false when the converter failed or left no output (an old output is removed
/// first, so it can never be taken for the new one).
bool ConvertFile(Session& session, const std::string& fromCodePage, const std::string& toCodePage,
                 const std::string& input, const std::string& output);

/// Copies `source` over `target`; false when it could not.
bool CopyCellFile(const std::string& source, const std::string& target);

}  // namespace vorkal
