#include "wordmill/index_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "wordmill/advert_paragraphs.h"
#include "wordmill/index_pages.h"
#include "wordmill/output_folder.h"
#include "wordmill/page_copy.h"
#include "wordmill/page_text.h"
#include "wordmill/start_name.h"
#include "wordmill/unicode_text.h"
#include "wordmill/word_index.h"

namespace vorkal::wordmill {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressEvery = std::chrono::milliseconds(250);
constexpr std::string_view kPageSuffix = ".htm";

/// Lines for the console that index.log repeats.
class Report {
 public:
  explicit Report(std::ostream& out) : out_(out) {}
  void line(const std::string& text) {
    out_ << text << '\n' << std::flush;
    log_ += text + "\r\n";
  }
  const std::string& log() const { return log_; }

 private:
  std::ostream& out_;
  std::string log_;
};

bool isInputPage(const std::string& name) {
  if (name.size() <= kPageSuffix.size()) return false;
  std::string suffix = name.substr(name.size() - kPageSuffix.size());
  for (char& c : suffix) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return suffix == kPageSuffix;
}

std::vector<std::string> inputPages(const std::string& folder) {
  std::vector<std::string> names = listFiles(folder);
  std::erase_if(names, [](const std::string& name) { return !isInputPage(name); });
  std::sort(names.begin(), names.end());
  return names;
}

std::string adverts(const std::string& directory) {
  const auto extract = readWholeFile(directory + "/../oglasi.txt");
  return extract ? advertBlock(advertParagraphs(*extract)) : std::string();
}

std::string startLine(const std::string& startName, const std::optional<std::string>& site) {
  std::string line = "wordmill_index: indexing htm_in into htm_out";
  if (site) return line + " for the site " + *site;
  return line + "; the start name \"" + startName +
         "\" names no site, so searches are not limited to one";
}

// The different words an index holds: memory holds each (about 0.2 KB). What they add to
// the output stays within about 0.7 times the pages (their copies take the rest of twice their
// size); but a small index holds as many as a large one of ordinary text.
constexpr std::size_t kMostWordsHeld = 200000;
constexpr std::uint64_t kLeastWordOutput = 5u << 20;

/// Bounds the words of the index by memory and by the size of the pages in `folder`.
void boundWords(WordIndex& words, const std::string& folder,
                const std::vector<std::string>& pages) {
  std::uint64_t inputBytes = 0;
  for (const std::string& page : pages) {
    std::string path = folder;
    path += '/';
    path += page;
    inputBytes += fileSize(path).value_or(0);
  }
  words.setMostWords(kMostWordsHeld);
  words.setOutputRoom(static_cast<std::size_t>(std::max(inputBytes * 7 / 10, kLeastWordOutput)));
}

/// The last line of a run: what it read and wrote, and how long it took.
std::string summaryLine(std::size_t pages, const WordIndex& words, std::size_t files,
                        Clock::duration took) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", std::chrono::duration<double>(took).count());
  std::string line = "pages " + std::to_string(pages);
  line += ", distinct words " + std::to_string(words.distinctWords());
  line += ", files written " + std::to_string(files);
  line += ", seconds ";
  line += seconds;
  if (words.wordsLeftOut() > 0)
    line += ", occurrences left out " + std::to_string(words.wordsLeftOut());
  return line;
}

std::string leftOutLine(const WordIndex& words) {
  std::string line = "words past the first ";
  line += std::to_string(words.distinctWords());
  line += " different ones are left out, ";
  line += std::to_string(words.wordsLeftOut());
  line += " occurrences: more would not fit in memory or in twice the pages' size";
  return line;
}

constexpr std::size_t kReadPiece = 1u << 20;
constexpr std::size_t kCopyPiece = 1u << 20;
constexpr std::size_t kLongestTitle = 100;

/// Bytes made valid UTF-8 a piece at a time: a character cut between two pieces is kept
/// back until the next.
class Utf8Pieces {
 public:
  /// The valid text of `bytes` up to a character that may go on in the next piece.
  const std::string& feed(std::string_view bytes, bool& replaced) {
    held_.append(bytes);
    std::size_t keep = 0;
    for (std::size_t back = 1; back <= 3 && back <= held_.size(); ++back) {
      const auto byte = static_cast<unsigned char>(held_[held_.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;
      const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      if (needed > back) keep = back;
      break;
    }
    ValidText valid = toValidUtf8(std::string_view(held_).substr(0, held_.size() - keep));
    replaced = replaced || valid.replaced;
    held_.erase(0, held_.size() - keep);
    text_ = std::move(valid.text);
    return text_;
  }
  /// What is left at the end.
  const std::string& finish(bool& replaced) {
    ValidText valid = toValidUtf8(held_);
    replaced = replaced || valid.replaced;
    held_.clear();
    text_ = std::move(valid.text);
    return text_;
  }

 private:
  std::string held_;
  std::string text_;
};

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// Reads one page a piece at a time, writes its copy as it goes and adds its words to the
/// index: however large the page, it holds a piece of it, one line and its copy's piece.
class PageIndexer {
 public:
  PageIndexer(OutputSink& sink, WordIndex& words, Report& report)
      : sink_(sink), words_(words), report_(report) {}

  void index(const std::string& path, const std::string& fileName) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openFile(path, "rb"), &std::fclose);
    if (!file) {
      report_.line("page " + fileName + ": cannot be read, skipped");
      return;
    }
    piece_.resize(kReadPiece);
    // The region of the text is known before the text is read: a large page is read twice.
    RegionFinder finder;
    std::size_t read = std::fread(piece_.data(), 1, piece_.size(), file.get());
    const bool whole = read < piece_.size();
    finder.feed(std::string_view(piece_.data(), read));
    if (!whole) {
      while (std::size_t more = std::fread(piece_.data(), 1, piece_.size(), file.get())) {
        finder.feed(std::string_view(piece_.data(), more));
      }
      std::rewind(file.get());
      read = std::fread(piece_.data(), 1, piece_.size(), file.get());
    }
    begin(fileName);
    bool replaced = false;
    Utf8Pieces utf8;
    PageTextReader reader(finder.region(), [this](std::string_view line) { takeLine(line); });
    while (read > 0) {
      reader.feed(utf8.feed(std::string_view(piece_.data(), read), replaced));
      read = std::fread(piece_.data(), 1, piece_.size(), file.get());
    }
    reader.feed(utf8.finish(replaced));
    reader.finish();
    if (replaced) report_.line("page " + fileName + ": bytes that are not UTF-8 were replaced");
    end();
  }

 private:
  void begin(const std::string& fileName) {
    pageName_ =
        toValidUtf8(std::string_view(fileName).substr(0, fileName.size() - kPageSuffix.size()))
            .text;
    copyName_ = pageCopyFileName(pageName_);
    words_.beginPage(copyName_);
    copy_.clear();
    copyBegun_ = false;
    lineNumber_ = 0;
    place_ = 0;
    afterRowCaption_ = false;
    column_ = 0;
    row_ = 0;
    cellRow_ = 0;
    title_.clear();
  }

  void takeLine(std::string_view line) {
    ++lineNumber_;
    bool caption = false;
    bool rowCaption = false;
    if (const auto found = captionOf(line)) {
      // A column caption counts only right after its row caption, as the hand-off writes.
      if (found->kind == Caption::Kind::kRow) {
        caption = rowCaption = true;
        if (row_ == 0) row_ = found->number;
        cellRow_ = found->number;
      } else if (afterRowCaption_) {
        caption = true;
        column_ = found->number;
      }
    }
    afterRowCaption_ = rowCaption;
    if (!caption) {
      // The title is the first cell of the page's own row: a page of many rows (the
      // calendar's) is named by its first.
      const bool inTitle = column_ == 1 && cellRow_ == row_;
      if (inTitle) addToTitle(trimmed(line));
      addWords(line, inTitle);
    }
    appendPageCopyLine(copy_, lineNumber_, line, caption);
    if (copy_.size() >= kCopyPiece) writeCopy();
  }

  /// Adds the words of a line at their places: one place a word, one a pair of letters in a
  /// run of Chinese or Japanese; a number or address written whole stands at the place of
  /// its first part.
  void addWords(std::string_view line, bool inTitle) {
    const std::vector<WordSpan> words = splitWords(line);
    wordPlaces_.clear();
    for (const WordSpan& span : words) {
      wordPlaces_.push_back(place_);
      add(line, span, inTitle, place_);
      const std::vector<WordSpan> pairs = characterPairs(line, span);
      for (std::size_t i = 0; i < pairs.size(); ++i) {
        add(line, pairs[i], inTitle, place_ + static_cast<std::uint32_t>(i));
      }
      place_ += static_cast<std::uint32_t>(std::max<std::size_t>(1, pairs.size()));
    }
    std::size_t part = 0;
    for (const WordSpan& span : splitCompoundWords(line)) {
      while (part + 1 < words.size() && words[part].end <= span.begin) ++part;
      add(line, span, inTitle, words.empty() ? place_ : wordPlaces_[part]);
    }
  }

  void add(std::string_view line, WordSpan span, bool inTitle, std::uint32_t place) {
    words_.add(line.substr(span.begin, span.end - span.begin), lineNumber_, line, span, inTitle,
               place);
  }

  void addToTitle(std::string_view text) {
    if (text.empty() || title_.size() >= kLongestTitle) return;
    if (!title_.empty()) title_ += ' ';
    std::size_t length = std::min(text.size(), kLongestTitle + 1 - title_.size());
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
      --length;
    }
    title_.append(text.substr(0, length));
  }

  void writeCopy() {
    if (!copyBegun_) {
      sink_.write(copyName_, pageCopyStart(pageName_, title_, row_) + copy_);
      copyBegun_ = true;
    } else {
      sink_.append(copyName_, copy_);
    }
    copy_.clear();
  }

  void end() {
    copy_ += pageCopyEnd();
    writeCopy();
    words_.endPage(title_, row_);
  }

  OutputSink& sink_;
  WordIndex& words_;
  Report& report_;
  std::string piece_;
  std::string pageName_;
  std::string copyName_;
  std::string copy_;
  bool copyBegun_ = false;
  std::uint32_t lineNumber_ = 0;
  std::uint32_t place_ = 0;                // of the next word in the page
  std::vector<std::uint32_t> wordPlaces_;  // of the line's words
  bool afterRowCaption_ = false;
  unsigned long column_ = 0;
  unsigned long row_ = 0;
  unsigned long cellRow_ = 0;  // the row of the cell being read
  std::string title_;
};

/// Says why a run failed, on the console and in wordmill.log (htm_out keeps the previous
/// index, so its index.log cannot tell).
int failed(const IndexRun& run, const std::string& why, std::ostream& errors) {
  errors << "wordmill_index: " << why << '\n';
  writeFileAtomically(run.directory + "/wordmill.log",
                      "wordmill_index: " + why + "; the previous index in htm_out is kept\r\n",
                      Durability::noFlush);
  return 1;
}

}  // namespace

int runWordIndex(const IndexRun& run, std::ostream& out, std::ostream& errors) {
  const auto started = Clock::now();
  const auto site = siteOfStartName(run.startName);
  Report report(out);
  // Two runs at once would both write htm_out: the second waits for the first.
  const std::string lockPath = run.directory + "/index.lock";
  auto lock = FileLock::take(lockPath, FileLock::Wait::kNo);
  if (!lock) {
    out << "wordmill_index: another run is indexing in this directory; waiting for it\n"
        << std::flush;
    lock = FileLock::take(lockPath, FileLock::Wait::kYes);
  }
  if (!lock) {
    errors << "wordmill_index: cannot lock " << lockPath << '\n';
    return 1;
  }
  report.line(startLine(run.startName, site));
  OutputFolder folder(run.directory);
  const std::string advertText = adverts(run.directory);
  WordIndex words(folder, run.directory + "/htm_out.spill", advertText);
  PageIndexer indexer(folder, words, report);
  const std::string inputFolder = run.directory + "/htm_in";
  const auto pages = inputPages(inputFolder);
  boundWords(words, inputFolder, pages);
  auto lastProgress = started;
  for (std::size_t i = 0; i < pages.size() && folder.error().empty(); ++i) {
    indexer.index(inputFolder + "/" + pages[i], pages[i]);
    if (!words.healthy()) break;
    if (Clock::now() - lastProgress >= kProgressEvery) {
      lastProgress = Clock::now();
      report.line("pages read " + std::to_string(i + 1) + " of " + std::to_string(pages.size()) +
                  ", words so far " + std::to_string(words.occurrences()));
    }
  }
  if (words.wordsLeftOut() > 0) report.line(leftOutLine(words));
  if (folder.error().empty() && words.healthy()) {
    if (words.finish(site)) {
      writeIndexPages(
          folder, words.distinctWords(),
          [&words](std::size_t rank) { return words.indexEntry(rank); }, pages.size(), advertText);
      if (!pages.empty()) folder.write("style.css", sharedStyle());
    }
  }
  folder.flush();  // a write that failed shows now, before the summary
  const std::string summary =
      summaryLine(pages.size(), words, folder.filesWritten() + 1, Clock::now() - started);
  if (folder.error().empty()) report.line(summary);
  if (!words.error().empty() && folder.error().empty()) {
    return failed(run, "cannot write htm_out: " + words.error(), errors);
  }
  folder.write("index.log", report.log());
  if (!folder.commit()) return failed(run, "cannot write htm_out: " + folder.error(), errors);
  // The last run's outcome stands beside htm_out, where a failed run leaves the old index.
  writeFileAtomically(run.directory + "/wordmill.log", "wordmill_index: " + summary + "\r\n",
                      Durability::noFlush);
  return 0;
}

}  // namespace vorkal::wordmill
