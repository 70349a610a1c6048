#include "wordmill/index_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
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

/// Reads one page, writes its copy and adds its words to the index.
class PageIndexer {
 public:
  PageIndexer(OutputSink& sink, WordIndex& words, Report& report)
      : sink_(sink), words_(words), report_(report) {}

  void index(std::uint32_t number, const std::string& path, const std::string& fileName) {
    const auto bytes = readWholeFile(path);
    if (!bytes) {
      report_.line("page " + fileName + ": cannot be read, skipped");
      return;
    }
    ValidText text = toValidUtf8(*bytes);
    if (text.replaced) {
      report_.line("page " + fileName + ": bytes that are not UTF-8 were replaced");
    }
    const std::string pageName =
        toValidUtf8(std::string_view(fileName).substr(0, fileName.size() - kPageSuffix.size()))
            .text;
    const std::vector<std::string> lines = pageTextLines(text.text);
    std::vector<PageLine> pageLines(lines.size());
    std::vector<WordLink> pageWords;
    std::string column;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      pageLines[i].text = line;
      if (isCaptionLine(line)) {
        pageLines[i].caption = true;
        if (auto name = columnNameOf(line)) column = std::move(*name);
        continue;
      }
      for (const WordSpan& span : splitWords(line)) {
        std::string word =
            foldWord(std::string_view(line).substr(span.begin, span.end - span.begin));
        const Occurrence where{number, pageName, static_cast<std::uint32_t>(i + 1),
                               column, line,     span};
        const WordLink link = words_.add(word, where);
        pageLines[i].words.push_back({span, link.name});
        pageWords.push_back(link);
      }
    }
    std::sort(pageWords.begin(), pageWords.end(),
              [](const WordLink& a, const WordLink& b) { return a.word < b.word; });
    pageWords.erase(
        std::unique(pageWords.begin(), pageWords.end(),
                    [](const WordLink& a, const WordLink& b) { return a.word == b.word; }),
        pageWords.end());
    sink_.write(pageCopyFileName(pageName), pageCopyHtml(pageName, pageLines, pageWords));
  }

 private:
  OutputSink& sink_;
  WordIndex& words_;
  Report& report_;
};

}  // namespace

int runWordIndex(const IndexRun& run, std::ostream& out, std::ostream& errors) {
  const auto started = Clock::now();
  const auto site = siteOfStartName(run.startName);
  Report report(out);
  report.line(startLine(run.startName, site));
  OutputFolder folder(run.directory);
  const std::string advertText = adverts(run.directory);
  WordIndex words(folder, advertText);
  PageIndexer indexer(folder, words, report);
  const std::string inputFolder = run.directory + "/htm_in";
  const auto pages = inputPages(inputFolder);
  auto lastProgress = started;
  for (std::size_t i = 0; i < pages.size() && folder.error().empty(); ++i) {
    indexer.index(static_cast<std::uint32_t>(i), inputFolder + "/" + pages[i], pages[i]);
    if (Clock::now() - lastProgress >= kProgressEvery) {
      lastProgress = Clock::now();
      report.line("pages read " + std::to_string(i + 1) + " of " + std::to_string(pages.size()) +
                  ", words so far " + std::to_string(words.occurrences()));
    }
  }
  if (folder.error().empty()) {
    if (const auto entries = words.finish(site)) {
      for (const auto& file : indexPages(*entries, pages.size(), advertText)) {
        folder.write(file.name, file.content);
      }
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  char secondsText[32];
  std::snprintf(secondsText, sizeof secondsText, "%.2f", seconds);
  const std::string summary = "pages " + std::to_string(pages.size()) + ", distinct words " +
                              std::to_string(words.distinctWords()) + ", files written " +
                              std::to_string(folder.filesWritten() + 1) + ", seconds " +
                              secondsText;
  if (folder.error().empty()) report.line(summary);
  folder.write("index.log", report.log());
  if (!folder.commit()) {
    errors << "wordmill_index: cannot write htm_out: " << folder.error() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace vorkal::wordmill
