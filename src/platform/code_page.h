#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorkal {

/// The text of a conversion between code pages.
struct Converted {
  std::string text;
  std::size_t unmappable = 0;  ///< characters that became '?'
};

/// True for the code pages the program converts: 1250-1258, 54936 (GB18030), 65001 (UTF-8).
bool isSupportedCodePage(int codePage);

/// The code pages the program offers, in the order of its list.
inline constexpr int kOfferedCodePages[] = {1250, 1251, 1252, 1253,  1254, 1255,
                                            1256, 1257, 1258, 54936, 65001};

/// The offered code pages that this system's converter opens, to and from UTF-8.
std::vector<int> convertibleCodePages();

/// What converts code pages on this system, as a user would name it.
const char* systemConverterName();

/// Converts text from one code page to another a piece at a time, so that a file of any
/// size converts in bounded memory. A character that the source cannot decode or the target
/// cannot encode becomes '?', and the rest is converted; the pieces together give what
/// convertText gives for the whole text.
class CodePageConverter {
 public:
  /// Null when either code page is not supported.
  static std::unique_ptr<CodePageConverter> open(int fromCodePage, int toCodePage);
  virtual ~CodePageConverter() = default;

  /// Appends the conversion of `input` to `out` and returns how many bytes of `input` it
  /// used. Unless `last`, a character cut off at the end of `input` is left unused: the
  /// caller passes those bytes again at the front of the next piece.
  virtual std::size_t convert(std::string_view input, bool last, std::string& out) = 0;
  /// Characters that became '?' so far.
  std::size_t unmappable() const { return unmappable_; }

 protected:
  std::size_t unmappable_ = 0;
};

/// Converts `text` from one code page to another. A character that the source cannot
/// decode or the target cannot encode becomes '?', and the rest is converted.
/// Returns nullopt when either code page is not supported.
std::optional<Converted> convertText(std::string_view text, int fromCodePage, int toCodePage);

/// The characters of the UTF-8 `text` that code page `codePage` has no byte for (they would
/// become '?'), each once, in the order in which they first appear. Bytes that form no UTF-8
/// character are not among them. Empty for 65001, and when the code page is not supported.
std::vector<std::string> charactersMissingFrom(std::string_view utf8Text, int codePage);

/// Text typed on a UTF-8 terminal, in a code page.
struct TypedText {
  std::string text;  ///< in the code page; a character it lacks stands as "?"
  /// The characters (UTF-8, each once) that the code page lacks: text that holds any is not
  /// what the user typed.
  std::vector<std::string> lacking;
};

/// `utf8Text` in code page `codePage`. 0 (no code page) and 65001 keep the text as it is,
/// and so does a code page that is not supported.
TypedText typedInCodePage(std::string_view utf8Text, int codePage);

}  // namespace vorkal
