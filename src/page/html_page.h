#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace vorkal {

/// The pieces every page of the program shares. Pages are UTF-8 inside, lines ended by
/// CR LF.
namespace html {

/// The head line that declares the page's text UTF-8 (with its blank after "charset=").
inline constexpr std::string_view kUtf8Meta =
    R"(<meta HTTP-EQUIV="content-type" CONTENT="text/html; charset= UTF-8">)";

/// `text` with "<", ">", "&" and '"' written as entities, so that a page shows it as it is
/// and never reads it as markup, in an element or in a quoted attribute; every other byte
/// as it is.
std::string escapeText(std::string_view text);

/// True when a page may link to `address`: one of the schemes "http:", "https:" or
/// "mailto:" (without regard to case), or a relative address (no scheme: no ":" before the
/// first "/", "?" or "#"). Any other scheme ("javascript:", "data:", ...) would run or show
/// what the address holds when the link is followed.
bool isSafeLinkTarget(std::string_view address);

/// A link to `target` showing `text`: <a href="target">text</a>.
std::string link(std::string_view target, std::string_view text);

/// The escaped line `escaped` (see escapeText) with two addresses made links to themselves:
/// the first that begins with "http", and the first that begins with "file:///" outside it
/// (both compared without regard to case, also inside a word). An address ends at a blank
/// or at an escaped "<" or '"', so that it never reaches into markup; one that ends the
/// line gets a space after its link. Markup is only ever added around the text, never
/// inside a link made before.
std::string linkAddresses(std::string_view escaped);

}  // namespace html

/// Writes a page whole or not at all (see AtomicFileWriter), line by line.
class HtmlPageWriter {
 public:
  explicit HtmlPageWriter(std::string path, Durability durability = Durability::onDisk)
      : file_(std::move(path), durability) {}

  /// Writes `text` and CR LF.
  void line(std::string_view text) { file_.writeLine(text); }
  /// Writes bytes as they are (a line end inside them is kept as written).
  void raw(std::string_view bytes) { file_.write(bytes); }
  /// Puts the page in place; the failure, if any.
  std::optional<Failure> commit() { return file_.commit() ? std::nullopt : file_.failure(); }

 private:
  AtomicFileWriter file_;
};

}  // namespace vorkal
