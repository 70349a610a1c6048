#include "cell/cell_page_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "cell/cell_document.h"
#include "cell/cell_files.h"
#include "core/text.h"
#include "page/html_page.h"
#include "platform/background_removal.h"
#include "platform/files.h"

namespace vorkal {

namespace {

constexpr std::size_t kNumberParts = 26;
constexpr std::size_t kIndentPerPart = 4;
// Words starting with a year are dates (2024.01.05), not outline numbers.
constexpr std::string_view kFirstYear = "2000";

using NumberParts = std::array<std::string, kNumberParts>;

struct HeadingRecord {
  std::string word;
  NumberParts numberParts;
  std::string newNumber;
  std::string indentation;
  std::size_t level = 0;
};

// True when `digits` read as a number of 2000 or more: a year.
bool isYearNumber(std::string_view digits) {
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.size() != kFirstYear.size()) return digits.size() > kFirstYear.size();
  return digits >= kFirstYear;
}

// The first word of a heading line, or nothing for any other line.
std::optional<std::string_view> headingWord(std::string_view line) {
  const std::string_view trimmed = trimSpaces(line);
  const auto space = trimmed.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::string_view word = trimmed.substr(0, space);
  const auto dots = static_cast<std::size_t>(std::count(word.begin(), word.end(), '.'));
  if (dots == 0 || dots >= kNumberParts) return std::nullopt;
  if (word.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  if (isYearNumber(word.substr(0, word.find('.')))) return std::nullopt;
  return word;
}

NumberParts splitAtDots(std::string_view word) {
  NumberParts parts;
  std::size_t index = 0;
  for (auto dot = word.find('.'); dot != std::string_view::npos; dot = word.find('.')) {
    parts[index++] = std::string(word.substr(0, dot));
    word.remove_prefix(dot + 1);
  }
  parts[index] = std::string(word);
  return parts;
}

std::size_t nonEmptyPartCount(const NumberParts& parts) {
  return static_cast<std::size_t>(
      std::count_if(parts.begin(), parts.end(), [](const std::string& p) { return !p.empty(); }));
}

std::size_t leadingPartCount(const NumberParts& parts) {
  const auto firstEmpty =
      std::find_if(parts.begin(), parts.end(), [](const std::string& p) { return p.empty(); });
  return static_cast<std::size_t>(firstEmpty - parts.begin());
}

// Adds 1 to a part in decimal, digit by digit, so that no length of number overflows.
std::string increased(std::string_view part) {
  std::string digits(part.substr(std::min(part.find_first_not_of('0'), part.size())));
  auto position = digits.size();
  while (position > 0 && digits[position - 1] == '9') digits[--position] = '0';
  if (position == 0) {
    digits.insert(digits.begin(), '1');
  } else {
    ++digits[position - 1];
  }
  return digits;
}

HeadingRecord makeRecord(std::string_view word) {
  HeadingRecord record;
  record.word = std::string(word);
  record.numberParts = splitAtDots(word);
  if (!record.word.ends_with('.')) record.word += '.';
  record.level = static_cast<std::size_t>(std::count(record.word.begin(), record.word.end(), '.'));
  return record;
}

// The first `count` parts of `from`, the rest empty.
NumberParts firstParts(const NumberParts& from, std::size_t count) {
  NumberParts parts;
  std::copy_n(from.begin(), count, parts.begin());
  return parts;
}

// Numbers a heading after the one before it; nothing when it would need more parts than a
// record holds.
std::optional<NumberParts> renumbered(const HeadingRecord& current, const HeadingRecord& prev) {
  if (current.level == 1) return current.numberParts;
  const std::size_t k = leadingPartCount(prev.numberParts);
  if (current.level < prev.level) {
    // Going up closes the deepest part and counts on in the one above (1.2.3 gives 1.3);
    // two parts stay two (1.2 gives 1.3), and a single part leaves nothing to count on.
    const std::size_t count = k == 2 ? 2 : (k > 0 ? k - 1 : 0);
    NumberParts parts = firstParts(prev.numberParts, count);
    if (count > 0) parts[count - 1] = increased(parts[count - 1]);
    return parts;
  }
  if (current.level == prev.level && k >= 2) {
    NumberParts parts = firstParts(prev.numberParts, k);
    parts[k - 1] = increased(parts[k - 1]);
    return parts;
  }
  // Going down, or staying level under fewer than two parts: a first child of prev.
  if (k == kNumberParts) return std::nullopt;
  NumberParts parts = firstParts(prev.numberParts, k);
  parts[k] = "1";
  return parts;
}

void finishNumber(HeadingRecord& record) {
  const std::size_t count = leadingPartCount(record.numberParts);
  record.newNumber.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) record.newNumber += '.';
    record.newNumber += record.numberParts[i];
  }
  if (count == 1) record.newNumber += '.';
  record.indentation.assign(kIndentPerPart * count, ' ');
}

bool isCaption(std::string_view trimmed) {
  return trimmed.starts_with("row =") || trimmed.starts_with("col =");
}

std::string pageLine(const std::string& textLine, const HeadingRecord* heading) {
  std::string line = html::linkAddresses(html::escapeText(textLine));
  if (!heading) return line;
  const std::size_t leadingSpaces = std::min(line.find_first_not_of(' '), line.size());
  return std::string(leadingSpaces, ' ') + "<span ID=\"" + heading->newNumber + "\"><b>" +
         std::string(trimSpaces(line)) + "</b></span>";
}

constexpr std::array<std::string_view, 7> kPageHead = {
    R"(<!DOCTYPE HTML=HTML PUBLIC=PUBLIC "-//W3C//DTD HTML 4.0 TRANSITIONAL//EN"="-//W3C//DTD HTML 4.0 Transitional//EN">)",
    "<html>",
    "<head>",
    html::kUtf8Meta,
    "</head>",
    "<body>",
    "<pre>"};
constexpr std::array<std::string_view, 3> kPageFoot = {"</pre>", "</body>", "</html>"};
// The head lines up to the one that declares UTF-8: a marked page's mark follows them.
constexpr std::size_t kHeadBeforeMark = 4;

// The head lines of a page, its mark included when it has one.
std::vector<std::string_view> pageHead(PageMark mark) {
  std::vector<std::string_view> head(kPageHead.begin(), kPageHead.end());
  if (mark == PageMark::handOff) {
    head.insert(head.begin() + static_cast<long>(kHeadBeforeMark), kHandOffPageMark);
  }
  return head;
}

// Lays out a document line by line, as it is read: numbers its headings into one outline
// and indents the lines under them. Whether the document has a heading at all must be known
// from the start: a document without one keeps its blank lines as one space.
class CellLayout {
 public:
  explicit CellLayout(bool hasHeadings) : hasHeadings_(hasHeadings) {}

  // The laid-out text line and the page line of the next document line.
  void add(std::string_view line, std::string& text, std::string& page) {
    const std::string_view trimmed = trimSpaces(line);
    const HeadingRecord* heading = hasHeadings_ ? numbered(line) : nullptr;
    if (!hasHeadings_) {
      text = trimmed.empty() ? std::string(" ") : std::string(trimmed);
    } else if (heading) {
      indentation_ = heading->indentation;
      text = indentation_;
      if (heading->newNumber.empty()) {
        text += trimmed;
      } else {
        text += heading->newNumber;
        text += trimmed.substr(trimmed.find(' '));
      }
    } else if (isCaption(trimmed)) {
      text = std::string(trimmed);
    } else {
      text = indentation_ + std::string(trimmed);
    }
    page = pageLine(text, heading);
  }

 private:
  // The top-level counter and the renumbering run in one pass, which lets a heading that
  // cannot be numbered drop out as an ordinary line before it advances the counter or
  // becomes the previous heading of the next one. Null for an ordinary line.
  const HeadingRecord* numbered(std::string_view line) {
    const auto word = headingWord(line);
    if (!word) return nullptr;
    HeadingRecord record = makeRecord(*word);
    if (!previous_) {
      firstPartCount_ = nonEmptyPartCount(record.numberParts);
      counter_ = static_cast<long long>(std::nearbyint(numericValue(*word)));
    } else {
      const bool counted = nonEmptyPartCount(record.numberParts) <= firstPartCount_;
      if (counted) record.numberParts[0] = std::to_string(counter_ + 1);
      const auto parts = renumbered(record, *previous_);
      if (!parts) return nullptr;
      record.numberParts = *parts;
      if (counted) ++counter_;
    }
    finishNumber(record);
    previous_ = std::move(record);
    return &*previous_;
  }

  bool hasHeadings_;
  std::optional<HeadingRecord> previous_;
  std::size_t firstPartCount_ = 0;
  long long counter_ = 0;
  std::string indentation_;
};

bool isHeadingLine(std::string_view line) {
  return headingWord(line).has_value();
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A document file's lines as documentLinesOf gives them, one at a time: a byte-order mark
// that starts the file is no part of its first line.
class DocumentLineReader {
 public:
  explicit DocumentLineReader(const std::string& path) : lines_(path) {}
  bool isOpen() const { return lines_.isOpen(); }
  bool next(std::string& line) {
    if (!lines_.next(line)) return false;
    if (first_ && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    first_ = false;
    return true;
  }

 private:
  LineReader lines_;
  bool first_ = true;
};

}  // namespace

bool isHandOffPage(const std::string& path) {
  std::string start;
  for (const auto line : pageHead(PageMark::handOff)) {
    start.append(line).append("\r\n");
    if (line == kHandOffPageMark) break;
  }
  return plainFileStart(path, start.size()) == start;
}

RenderedDocument renderCellDocument(const std::vector<std::string>& documentLines, PageMark mark) {
  CellLayout layout(std::any_of(documentLines.begin(), documentLines.end(),
                                [](const std::string& line) { return isHeadingLine(line); }));
  RenderedDocument rendered;
  rendered.textLines.reserve(documentLines.size());
  const auto head = pageHead(mark);
  rendered.pageLines.assign(head.begin(), head.end());
  std::string text;
  std::string page;
  for (const auto& line : documentLines) {
    layout.add(line, text, page);
    rendered.textLines.push_back(std::move(text));
    rendered.pageLines.push_back(std::move(page));
  }
  rendered.pageLines.insert(rendered.pageLines.end(), kPageFoot.begin(), kPageFoot.end());
  return rendered;
}

std::optional<Failure> renderDocumentFile(const std::string& documentFile,
                                          const std::string& textFile, const std::string& pageFile,
                                          Durability durability, PageMark mark) {
  // The first reading finds whether a heading comes at all; the second lays the lines out.
  bool hasHeadings = false;
  std::string line;
  DocumentLineReader scan(documentFile);
  if (!scan.isOpen()) return otherFailure("cannot read " + documentFile);
  while (!hasHeadings && scan.next(line)) hasHeadings = isHeadingLine(line);

  CellLayout layout(hasHeadings);
  AtomicFileWriter text(textFile, durability);
  HtmlPageWriter page(pageFile, durability);
  for (const auto head : pageHead(mark)) page.line(head);
  DocumentLineReader lines(documentFile);
  std::string textLine;
  std::string pageText;
  while (lines.next(line)) {
    layout.add(line, textLine, pageText);
    text.writeLine(textLine);
    page.line(pageText);
  }
  for (const auto foot : kPageFoot) page.line(foot);
  if (!text.commit()) return text.failure();
  return page.commit();
}

std::optional<Failure> writeRenderedPage(const RenderedDocument& rendered, const std::string& path,
                                         Durability durability) {
  HtmlPageWriter page(path, durability);
  for (const auto& line : rendered.pageLines) page.line(line);
  return page.commit();
}

std::optional<Failure> writeRenderedText(const RenderedDocument& rendered, const std::string& path,
                                         Durability durability) {
  AtomicFileWriter text(path, durability);
  for (const auto& line : rendered.textLines) text.writeLine(line);
  if (text.commit()) return std::nullopt;
  return text.failure();
}

void CellPageRenderer(const std::string& documentFile, const std::string& textFile,
                      const std::string& pageFile) {
  removeFile(textFile);
  removeFile(pageFile);
  const RenderedDocument rendered = renderCellDocument(readDocumentLines(documentFile));
  // Callers look for the text file; a failed write leaves it missing, which they handle.
  writeRenderedText(rendered, textFile, kCellFileDurability);
  writeRenderedPage(rendered, pageFile, kCellFileDurability);
}

}  // namespace vorkal
