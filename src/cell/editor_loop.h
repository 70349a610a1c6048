#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/work_table_items.h"
#include "ui/session.h"

namespace vorkal {

/// The largest document a cell takes: its encoded text, counted in UTF-8 bytes and again in
/// the bytes of the table's code page. It stays below kItemLimit, so a stored cell is never
/// read back cut.
inline constexpr std::size_t kCellDocumentLimit = 4000;
static_assert(kCellDocumentLimit < kItemLimit);

/// Runs the editor on cellfiles::kEditorFile until the document fits the size limit and holds
/// only characters of the table's code page, then returns the document as a cell text in
/// the table's code page, with ";" made "," and double quotes made apostrophes. A document
/// that comes back as it was given returns `unchangedCell`, the text it was made from. With
/// `showRendered`, the laid-out document is shown after each pass. A cell text that
/// `accepts` (when given) refuses, after telling the user why, goes back to the editor as
/// a document that does not fit would. Returns nullopt, after telling the user, when the
/// editor or a conversion failed: the cell is then to be left as it was.
std::optional<std::string> EditorLoop(
    Session& session, bool showRendered, std::string_view unchangedCell,
    const std::function<bool(const std::string& cellText)>& accepts = {});

/// Converts a cell file with convertcp (see ConvertFile); when some characters could not be
/// converted, waits for a key after the converter's warning, so that nothing covers it
/// unread. False when the conversion failed.
bool ConvertCellFile(Session& session, const std::string& fromCodePage,
                     const std::string& toCodePage, const std::string& input,
                     const std::string& output);

/// Tells the user why the cell is left as it was (`hint`: what they can do about it, when
/// anything), and waits for a key.
void ReportCellUnchanged(Console& console, const std::string& reason, const std::string& hint = {});

}  // namespace vorkal
