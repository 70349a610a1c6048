#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorkal::wordmill {

/// The part of a page that holds its text: its first <pre> element, else its <body>, else
/// the whole page.
enum class TextRegion { kPre, kBody, kWhole };

/// Finds a page's TextRegion from its bytes, given a piece at a time.
class RegionFinder {
 public:
  void feed(std::string_view bytes);
  TextRegion region() const;

 private:
  bool pre_ = false;
  bool body_ = false;
  std::string tail_;
};

/// The text lines of a page as a reader sees them, from valid UTF-8 markup given a piece at
/// a time: the content of its region (a line end right after the opening tag skipped, as
/// browsers do). Tags, comments, scripts and styles are dropped; character references
/// (&lt;, &#1046;, &#x4e2d;, ...) are decoded, an unknown named one becomes a space, and an
/// "&" that starts none stays as it is. Each byte is looked at a bounded number of times, and
/// a line longer than `longestLine` bytes is cut, so that time grows with the page and
/// memory does not.
class PageTextReader {
 public:
  using LineHandler = std::function<void(std::string_view line)>;
  PageTextReader(TextRegion region, LineHandler onLine, std::size_t longestLine = 64u << 10);

  /// Takes the next piece of the page; a piece may end inside a character or a tag.
  void feed(std::string_view validText);
  /// Ends the page: gives the last line when it holds text.
  void finish();

 private:
  enum class State { kBefore, kText, kTagName, kTag, kComment, kRaw, kReference, kAfter };
  void take(char c);
  /// Inside a script or style element, looking for its end tag.
  void takeRaw(char c);
  /// Inside a character reference ("&amp;"), which ends at ";" or at a character it cannot hold.
  void takeReference(char c);
  void text(char c);
  void endLine();
  void tagNameEnded(char c);
  void flushReference();

  TextRegion region_;
  LineHandler onLine_;
  std::size_t longestLine_;
  State state_;
  bool regionOpening_;
  bool skipLineEnd_ = false;
  bool afterCr_ = false;
  std::string line_;
  std::string name_;
  std::string reference_;
  std::string_view rawEnd_;
  std::size_t matched_ = 0;
};

/// Every text line of a whole page (see PageTextReader), numbered from 1 in order.
std::vector<std::string> pageTextLines(std::string_view validHtml);

/// One piece of markup as plain text: tags dropped, references decoded, runs of white space
/// made one space, and the ends trimmed.
std::string plainTextOf(std::string_view validHtml);

/// A caption that the index hand-off writes before each cell: "row =2  " and 57 dashes, then
/// "col =1  name = Title". Only these exact forms count: a note line that merely begins
/// with "row =" is text.
struct Caption {
  enum class Kind { kRow, kColumn } kind;
  unsigned long number = 0;
  /// The column name of a column caption.
  std::string_view name;
};
std::optional<Caption> captionOf(std::string_view line);

/// True for a line in the exact form of a caption.
bool isCaptionLine(std::string_view line);

/// The column name of a column caption ("col =1  name = Title" gives "Title").
std::optional<std::string> columnNameOf(std::string_view line);

}  // namespace vorkal::wordmill
