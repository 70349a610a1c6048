#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/work_files.h"
#include "platform/files.h"

namespace vorkal {

/// Whether a page carries the head line that marks it as one of the index hand-off's pages
/// (kHandOffPageMark): the hand-off moves, replaces or removes no page without it.
enum class PageMark { none, handOff };

/// The marking head line, right after the line that declares UTF-8.
inline constexpr std::string_view kHandOffPageMark =
    R"(<meta name="generator" content="vorkal index hand-off">)";

/// True when `path` is a plain file (not a link) that begins as a page marked
/// PageMark::handOff begins: a page the hand-off wrote.
bool isHandOffPage(const std::string& path);

/// A cell document laid out: the indented text and the HTML page made from it.
struct RenderedDocument {
  std::vector<std::string> textLines;
  std::vector<std::string> pageLines;
};

/// Lays out a document: numbered headings renumbered into one outline, lines indented by
/// the depth of the heading above them, and the page lines (frame included). Works on the
/// bytes of any encoding. A first word of more than 25 dots is no heading, and a heading
/// that would need more than 26 number parts is treated as an ordinary line.
RenderedDocument renderCellDocument(const std::vector<std::string>& documentLines,
                                    PageMark mark = PageMark::none);

/// Writes the page of a laid-out document to `path` (see AtomicFileWriter); the failure,
/// if any.
std::optional<Failure> writeRenderedPage(const RenderedDocument& rendered, const std::string& path,
                                         Durability durability);
/// Writes the laid-out text of a document to `path`; the failure, if any.
std::optional<Failure> writeRenderedText(const RenderedDocument& rendered, const std::string& path,
                                         Durability durability);

/// Lays out the document file as renderCellDocument does, line by line as it is read, into
/// its laid-out text and its page: memory stays small whatever the document's size. The
/// failure, if any.
std::optional<Failure> renderDocumentFile(const std::string& documentFile,
                                          const std::string& textFile, const std::string& pageFile,
                                          Durability durability, PageMark mark = PageMark::none);

/// Renders the document file into its laid-out text and its page (workfiles::kCellDocument into
/// kCellRenderedText and kCellRenderedPage unless told otherwise), removing the
/// old outputs first; a missing document gives an empty text file and a page of frame lines
/// only. An output that cannot be written is left missing.
void CellPageRenderer(const std::string& documentFile = workfiles::kCellDocument,
                      const std::string& textFile = workfiles::kCellRenderedText,
                      const std::string& pageFile = workfiles::kCellRenderedPage);

}  // namespace vorkal
