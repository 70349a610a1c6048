#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/cell_lines.h"
#include "platform/failure.h"

namespace vorkal {

/// The cell text of a document: every line trimmed and followed by two spaces; empty for a
/// document without lines.
std::string encodeCellDocument(const std::vector<std::string>& lines);

/// The lines of a document's text (CR LF, CR or LF line ends; a final line end adds no
/// empty line), without a UTF-8 byte-order mark at its very start.
std::vector<std::string> documentLinesOf(std::string_view text);

/// The lines of a document file (see documentLinesOf); no lines when the file cannot be
/// opened.
std::vector<std::string> readDocumentLines(const std::string& path);

/// Writes the document lines of a cell text to `path`, each ended by CR LF, replacing the
/// file atomically as a scratch file (kCellFileDurability); false when the file could not
/// be written (it is then unchanged).
bool writeCellDocument(std::string_view cellText, const std::string& path);
/// writeCellDocument, returning why the file could not be written, if it could not.
std::optional<Failure> writeCellDocumentFile(std::string_view cellText, const std::string& path);

/// The cell text of a document file; empty when the file has no lines or cannot be opened.
std::string readCellDocument(const std::string& path);

}  // namespace vorkal
