/*
 * Turns the HTML of a page into lines of plain text, one character at a time, so that a page may
 * come in pieces cut anywhere. RegionFinder sees the page first and chooses the part to read;
 * PageTextReader then runs as a state machine, where take() acts on state_ and text() gathers the
 * visible characters into a line for the handler. Progress inside a tag, comment or reference is
 * kept in members between calls, and finish() must follow the last piece to deliver an unended
 * line. The caption functions work on such finished lines.
 */
#include "wordmill/page_text.h"

#include <array>
#include <cstdint>

#include "wordmill/unicode_text.h"

namespace vorkal::wordmill {

namespace {

char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool endsTagName(char c) {
  return c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/';
}

/// True when `text` holds the opening tag `name` (given with its "<") whole, in any case.
bool holdsTag(std::string_view text, std::string_view name) {
  // At least one character must follow the name, as only that tells "<pre>" from "<prefix>". A tag
  // at the very end of the text is therefore not found yet.
  for (std::size_t at = 0; at + name.size() < text.size(); ++at) {
    std::size_t i = 0;
    while (i < name.size() && lowerAscii(text[at + i]) == name[i]) ++i;
    if (i == name.size() && endsTagName(text[at + i])) return true;
  }
  return false;
}

struct NamedReference {
  std::string_view name;
  char32_t codePoint;
};

// Names match in exact case, as in HTML, where some names differ by case alone.
constexpr std::array<NamedReference, 22> kNamedReferences{{
    {"amp", '&'},       {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},     {"copy", 0xA9},    {"reg", 0xAE},     {"trade", 0x2122}, {"euro", 0x20AC},
    {"hellip", 0x2026}, {"ndash", 0x2013}, {"mdash", 0x2014}, {"laquo", 0xAB},   {"raquo", 0xBB},
    {"lsquo", 0x2018},  {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"shy", 0xAD},
    {"deg", 0xB0},      {"middot", 0xB7},
}};

// The longest reference body looked at; longer ones are text.
constexpr std::size_t kLongestReference = 32;

/// The text of the reference body between "&" and ";", or nullopt when it is none.
std::optional<std::string> referenceText(std::string_view body) {
  if (body.empty()) return std::nullopt;
  std::string out;
  if (body[0] == '#') {
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    // Eight digits cannot overflow 32 bits, even as hex FFFFFFFF. For "#x41" the loop gives 4 * 16
    // + 1 = 65, an "A".
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (hex && lowerAscii(c) >= 'a' && lowerAscii(c) <= 'f') {
        digit = lowerAscii(c) - 'a' + 10;
      } else {
        return std::nullopt;
      }
      value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    }
    appendCodePoint(out, value == 0 ? 0xFFFD : value);
    return out;
  }
  for (const char c : body) {
    if (!isAsciiAlphanumeric(c)) return std::nullopt;
  }
  for (const auto& reference : kNamedReferences) {
    if (reference.name == body) {
      appendCodePoint(out, reference.codePoint);
      return out;
    }
  }
  // A well-formed but unknown name becomes a space: it parts the words around it and does not
  // itself turn into a word. Bodies that give nullopt stay in the text as written.
  return " ";
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

}  // namespace

void RegionFinder::feed(std::string_view bytes) {
  // A pre outranks a body, so nothing later in the page can change the answer.
  if (pre_) return;
  // A tag cut between two pieces is found in the bytes kept from the last one.
  std::string window = tail_;
  // The longest tag looked for, "<body" and the character after it, takes 6 bytes; 8 from each
  // side of the cut hold it wherever it is split.
  window.append(bytes.substr(0, 8));
  pre_ = holdsTag(window, "<pre") || holdsTag(bytes, "<pre");
  body_ = body_ || holdsTag(window, "<body") || holdsTag(bytes, "<body");
  // Appending before trimming lets pieces shorter than 8 bytes build up a full tail together.
  tail_.append(bytes.substr(bytes.size() > 8 ? bytes.size() - 8 : 0));
  if (tail_.size() > 8) tail_.erase(0, tail_.size() - 8);
}

TextRegion RegionFinder::region() const {
  return pre_ ? TextRegion::kPre : body_ ? TextRegion::kBody : TextRegion::kWhole;
}

PageTextReader::PageTextReader(TextRegion region, LineHandler onLine, std::size_t longestLine)
    : region_(region),
      onLine_(std::move(onLine)),
      longestLine_(longestLine),
      state_(region == TextRegion::kWhole ? State::kText : State::kBefore),
      regionOpening_(region != TextRegion::kWhole) {}

void PageTextReader::feed(std::string_view validText) {
  for (const char c : validText) take(c);
}

void PageTextReader::finish() {
  // A reference still open at the end, such as "&amp" without its ";", is put out as plain text
  // before the last line is delivered.
  if (state_ == State::kReference) flushReference();
  if (!line_.empty()) onLine_(line_);
  line_.clear();
  state_ = State::kAfter;
}

void PageTextReader::endLine() {
  onLine_(line_);
  line_.clear();
}

void PageTextReader::text(char c) {
  // A line end right after the tag that opens the region is not content, so it makes no empty
  // first line. When it is a "\r", afterCr_ is set so that the "\n" of the pair is dropped too.
  if (skipLineEnd_) {
    skipLineEnd_ = false;
    if (c == '\r' || c == '\n') {
      afterCr_ = c == '\r';
      return;
    }
  }
  // "\r\n" ends one line, not two, even when the pair is cut between two calls of feed().
  if (c == '\n' && afterCr_) {
    afterCr_ = false;
    return;
  }
  afterCr_ = c == '\r';
  if (c == '\r' || c == '\n') {
    endLine();
    return;
  }
  // A very long line is cut where a character begins.
  if (line_.size() >= longestLine_ && (static_cast<unsigned char>(c) & 0xC0) != 0x80) endLine();
  line_.push_back(c);
}

// Gives back as text what looked like a reference and was none, and leaves the reader in kText;
// callers then deal with the character that ended it.
void PageTextReader::flushReference() {
  text('&');
  for (const char r : reference_) text(r);
  reference_.clear();
  state_ = State::kText;
}

void PageTextReader::tagNameEnded(char c) {
  const std::string name = lowered(name_);
  if (name == "script" || name == "style") {
    // Script and style content is skipped up to its end tag, so a "<" or "<pre" within it counts
    // for nothing. The tag's own attributes are passed over in the same way.
    rawEnd_ = name == "script" ? "</script" : "</style";
    matched_ = 0;
    state_ = State::kRaw;
  } else if (regionOpening_) {
    const bool opens = (region_ == TextRegion::kPre && name == "pre") ||
                       (region_ == TextRegion::kBody && name == "body");
    state_ = State::kTag;
    if (opens) {
      // Cleared before the tag ends, so that its ">" leads on to kText; while it is set, a ">"
      // leads back to kBefore.
      regionOpening_ = false;
      skipLineEnd_ = true;
      name_ = "open";
    } else {
      name_.clear();
    }
  } else if ((region_ == TextRegion::kPre && name == "/pre") ||
             (region_ == TextRegion::kBody && name == "/body")) {
    // Reading stops for good at the first end of the region: a second pre in the page is not read.
    state_ = State::kAfter;
    return;
  } else {
    state_ = State::kTag;
    name_.clear();
  }
  // The ">" that ended the name also ends the tag, so kTag must see it; after a space or "/" the
  // attributes are still to come.
  if (c == '>' && state_ == State::kTag) take(c);
}

void PageTextReader::take(char c) {
  switch (state_) {
    case State::kAfter:
      return;
    case State::kBefore:
      // Text before the region is dropped, but tags are followed to find the one that opens it.
      if (c == '<') {
        state_ = State::kTagName;
        name_.clear();
      }
      return;
    case State::kText:
      if (c == '<') {
        state_ = State::kTagName;
        name_.clear();
      } else if (c == '&') {
        state_ = State::kReference;
        reference_.clear();
      } else {
        text(c);
      }
      return;
    case State::kTagName:
      if (name_ == "!-" && c == '-') {
        state_ = State::kComment;
        matched_ = 0;
        return;
      }
      // A "/" at the start belongs to the name, so "</pre>" gives "/pre", while "<br/>" gives
      // "br". Names are kept to 16 characters, which is longer than the ones compared.
      if (!endsTagName(c) || (c == '/' && name_.empty())) {
        if (name_.size() < 16) name_.push_back(c);
        return;
      }
      tagNameEnded(c);
      return;
    case State::kTag:
      if (c == '>') {
        const bool opened = name_ == "open";
        name_.clear();
        state_ = opened || !regionOpening_ ? State::kText : State::kBefore;
      }
      return;
    case State::kComment:
      // Ends at "-->": count the dashes before a ">".
      if (c == '>' && matched_ >= 2) {
        state_ = regionOpening_ ? State::kBefore : State::kText;
      } else {
        matched_ = c == '-' ? matched_ + 1 : 0;
      }
      return;
    case State::kRaw:
      takeRaw(c);
      return;
    case State::kReference:
      takeReference(c);
      return;
  }
}

void PageTextReader::takeRaw(char c) {
  // matched_ is how much of the end tag has been seen. After a mismatch only a "<" can begin it
  // anew, so "<</script" is still found.
  if (lowerAscii(c) == rawEnd_[matched_]) {
    if (++matched_ == rawEnd_.size()) {
      // What remains up to the ">" is skipped as a tag, and kTag then picks kText or kBefore.
      state_ = State::kTag;
      name_.clear();
    }
  } else {
    matched_ = c == '<' ? 1 : 0;
  }
}

void PageTextReader::takeReference(char c) {
  if (c == ';') {
    if (auto decoded = referenceText(reference_)) {
      // Decoded characters go to text() and not to take(), so "&lt;" gives a plain "<" that opens
      // no tag.
      for (const char d : *decoded) text(d);
      reference_.clear();
      state_ = State::kText;
    } else {
      flushReference();
      text(';');
    }
  } else if ((isAsciiAlphanumeric(c) || c == '#') && reference_.size() < kLongestReference) {
    reference_.push_back(c);
  } else {
    // The character that broke off the reference may itself open a tag or another reference, so it
    // is taken again as text. In "AT&T<b>" the "<" first puts out "&T" and then starts the tag.
    flushReference();
    take(c);
  }
}

std::vector<std::string> pageTextLines(std::string_view validHtml) {
  RegionFinder finder;
  finder.feed(validHtml);
  std::vector<std::string> lines;
  PageTextReader reader(finder.region(),
                        [&lines](std::string_view line) { lines.emplace_back(line); });
  reader.feed(validHtml);
  reader.finish();
  return lines;
}

std::string plainTextOf(std::string_view validHtml) {
  std::string plain;
  bool space = false;
  // Runs once a line. A space is only noted and is written before the next visible character, so
  // runs and line ends shrink to one space and none stands at either end: "  a ", " b " gives "a
  // b".
  auto add = [&](std::string_view text) {
    for (const char c : text) {
      if (c == ' ' || c == '\t') {
        space = !plain.empty();
      } else {
        if (space) plain.push_back(' ');
        space = false;
        plain.push_back(c);
      }
    }
    space = !plain.empty();
  };
  PageTextReader reader(TextRegion::kWhole, add);
  reader.feed(validHtml);
  reader.finish();
  return plain;
}

namespace {

/// The decimal number at the start of `text` and its length; length 0 when none.
std::pair<unsigned long, std::size_t> leadingNumber(std::string_view text) {
  unsigned long number = 0;
  std::size_t length = 0;
  // Nine digits fit in an unsigned long of 32 bits. A tenth stays in the text, where captionOf()
  // rejects it for want of the two spaces.
  while (length < text.size() && length < 9 && text[length] >= '0' && text[length] <= '9') {
    number = number * 10 + static_cast<unsigned long>(text[length] - '0');
    ++length;
  }
  return {number, length};
}

constexpr std::size_t kCaptionDashes = 57;

}  // namespace

// Accepts only the exact layout, so that ordinary text beginning with "row =" stays text. "col =3
// name = Title" gives column 3 named "Title"; a row needs its number, two spaces and exactly 57
// dashes. The name is a view into `line` and lives no longer than its characters.
std::optional<Caption> captionOf(std::string_view line) {
  const bool row = line.starts_with("row =");
  if (!row && !line.starts_with("col =")) return std::nullopt;
  line.remove_prefix(5);
  const auto [number, length] = leadingNumber(line);
  if (length == 0 || !line.substr(length).starts_with("  ")) return std::nullopt;
  line.remove_prefix(length + 2);
  if (row) {
    if (line.size() != kCaptionDashes || line.find_first_not_of('-') != std::string_view::npos) {
      return std::nullopt;
    }
    return Caption{Caption::Kind::kRow, number, {}};
  }
  // The page trims the line, so a column without a name ends at its "=".
  if (line == "name =") return Caption{Caption::Kind::kColumn, number, {}};
  if (!line.starts_with("name = ")) return std::nullopt;
  return Caption{Caption::Kind::kColumn, number, line.substr(7)};
}

bool isCaptionLine(std::string_view line) {
  return captionOf(line).has_value();
}

// Gives nullopt for a row caption or ordinary text, but an empty string for a column without a
// name.
std::optional<std::string> columnNameOf(std::string_view line) {
  const auto caption = captionOf(line);
  if (!caption || caption->kind != Caption::Kind::kColumn) return std::nullopt;
  std::string_view name = caption->name;
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

}  // namespace vorkal::wordmill
