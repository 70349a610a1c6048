#include "wordmill/word_index.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/file_paths.h"
#include "platform/files.h"
#include "wordmill/html_text.h"
#include "wordmill/safe_name.h"
#include "wordmill/unicode_text.h"
#include "wordmill/word_pages.h"

namespace vorkal::wordmill {

namespace {

namespace fs = std::filesystem;

// The words are spread over this many spill files by number; finish() holds one at a time.
constexpr std::size_t kGroups = 256;
constexpr std::size_t kGroupBuffer = 16u << 10;
// Lines of a page shown for a word on its word page.
constexpr std::size_t kHitsShown = 1;
constexpr std::uint32_t kTitleWeight = 4;
// The search box loads its postings in files of about this size.
constexpr std::size_t kScriptFileSize = 256u << 10;
constexpr std::size_t kPagesPerScript = 1000;
// The links that search the web for words are written this many words a page.
constexpr std::size_t kWordsPerSearchPage = 250;

void putNumber(std::string& out, std::uint32_t value) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  out.append(bytes, 4);
}

std::uint32_t takeNumber(std::string_view& in) {
  std::uint32_t value = 0;
  std::memcpy(&value, in.data(), 4);
  in.remove_prefix(4);
  return value;
}

/// Text as a JavaScript string literal.
void appendScriptString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '<':
        out += "\\u003c";  // never "</script>" inside a script
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += ' ';
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

std::string prefixOf(std::string_view key) {
  std::size_t length = 0;
  for (int i = 0; i < 2 && length < key.size(); ++i) length += decodeAt(key, length).length;
  return std::string(key.substr(0, length));
}

}  // namespace

std::uint32_t pageScore(std::uint32_t occurrences, std::uint32_t inTitle) {
  return occurrences + (kTitleWeight - 1) * inTitle;
}

WordIndex::WordIndex(OutputSink& sink, std::string spillDirectory, std::string adverts)
    : sink_(sink), spillDirectory_(std::move(spillDirectory)), adverts_(std::move(adverts)) {
  std::error_code error;
  fs::remove_all(systemPath(spillDirectory_), error);
  fs::create_directories(systemPath(spillDirectory_), error);
  for (std::size_t group = 0; group < kGroups && healthy_; ++group) {
    const std::string path = spillDirectory_ + "/" + std::to_string(group);
    std::FILE* file = openFile(path, "w+b");
    if (!file) {
      fail("cannot write " + path);
      break;
    }
    std::setvbuf(file, nullptr, _IOFBF, kGroupBuffer);
    groups_.push_back(file);
  }
}

WordIndex::~WordIndex() {
  for (std::FILE* file : groups_) {
    if (file) std::fclose(file);
  }
  std::error_code ignored;
  fs::remove_all(systemPath(spillDirectory_), ignored);
}

void WordIndex::fail(const std::string& what) {
  healthy_ = false;
  if (error_.empty()) error_ = what;
}

void WordIndex::beginPage(std::string copyName) {
  pages_.push_back({std::move(copyName), {}, 0});
  pageSlots_.clear();
  pageHits_.clear();
}

std::uint32_t WordIndex::keyOf(std::string_view written) {
  auto form = forms_.find(written);
  if (form == forms_.end()) {
    std::string key = matchKey(written);
    auto id = keyIds_.find(key);
    if (id == keyIds_.end()) {
      Key& fresh = keys_.emplace_back();
      fresh.name = safeNameOf(key);
      fresh.key = std::move(key);
      id = keyIds_.emplace(fresh.key, static_cast<std::uint32_t>(keys_.size() - 1)).first;
    }
    form = forms_.emplace(std::string(written), Form{id->second, 0}).first;
  }
  ++form->second.count;
  return form->second.key;
}

std::string_view WordIndex::add(std::string_view written, std::uint32_t lineNumber,
                                std::string_view line, WordSpan span, bool inTitle) {
  const std::uint32_t id = keyOf(written);
  Key& key = keys_[id];
  ++occurrences_;
  ++key.occurrences;
  const auto page = static_cast<std::uint32_t>(pages_.size() - 1);
  if (key.lastPage != page) {
    key.lastPage = page;
    ++key.pages;
  }
  auto [slot, fresh] = pageSlots_.emplace(id, pageHits_.size());
  if (fresh) pageHits_.push_back({id, 0, 0, {}});
  PageHits& hits = pageHits_[slot->second];
  ++hits.count;
  if (inTitle) ++hits.inTitle;
  const bool newLine = hits.hits.empty() || hits.hits.back().line != lineNumber;
  if (newLine && hits.hits.size() < kHitsShown) {
    WordSpan word = span;
    const std::string_view window = windowAround(line, word);
    hits.hits.push_back({lineNumber, static_cast<std::uint16_t>(word.begin),
                         static_cast<std::uint16_t>(word.end), std::string(window)});
  }
  return key.name;
}

void WordIndex::spill(const PageHits& hits) {
  record_.clear();
  putNumber(record_, static_cast<std::uint32_t>(pages_.size() - 1));
  putNumber(record_, hits.count);
  putNumber(record_, hits.inTitle);
  putNumber(record_, static_cast<std::uint32_t>(hits.hits.size()));
  for (const Hit& hit : hits.hits) {
    putNumber(record_, hit.line);
    putNumber(record_, hit.wordBegin | static_cast<std::uint32_t>(hit.wordEnd) << 16);
    putNumber(record_, static_cast<std::uint32_t>(hit.window.size()));
    record_ += hit.window;
  }
  std::string head;
  putNumber(head, hits.key);
  putNumber(head, static_cast<std::uint32_t>(record_.size()));
  std::FILE* file = groups_[hits.key % kGroups];
  if (std::fwrite(head.data(), 1, head.size(), file) != head.size() ||
      std::fwrite(record_.data(), 1, record_.size(), file) != record_.size()) {
    fail("cannot write the spill files in " + spillDirectory_);
  }
}

void WordIndex::endPage(std::string title, unsigned long row) {
  pages_.back().title = std::move(title);
  pages_.back().row = row;
  if (!healthy_) return;
  for (const PageHits& hits : pageHits_) spill(hits);
  pageSlots_.clear();
  pageHits_.clear();
}

/// Reads a spill file in pieces of a fixed size: a record is served from the piece in
/// memory when it lies there, else the piece is read again from the record on.
class WordIndex::SpillReader {
 public:
  SpillReader(std::FILE* file, std::uint64_t size, std::size_t piece)
      : file_(file), size_(size), piece_(std::max<std::size_t>(piece, 1)) {}

  /// The `length` bytes at `offset`; empty, with failed() true, when they cannot be read.
  std::string_view at(std::uint64_t offset, std::size_t length) {
    if (offset < start_ || offset + length > start_ + bytes_.size()) load(offset, length);
    if (failed_) return {};
    return std::string_view(bytes_).substr(static_cast<std::size_t>(offset - start_), length);
  }
  std::uint64_t size() const { return size_; }
  bool failed() const { return failed_; }

 private:
  void load(std::uint64_t offset, std::size_t length) {
    const std::uint64_t left = offset < size_ ? size_ - offset : 0;
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max<std::size_t>(piece_, length), left));
    bytes_.resize(want);
    start_ = offset;
    if (want < length || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fread(bytes_.data(), 1, want, file_) != want) {
      failed_ = true;
      bytes_.clear();
    }
  }

  std::FILE* file_;
  std::uint64_t size_;
  std::size_t piece_;
  std::string bytes_;
  std::uint64_t start_ = 0;
  bool failed_ = false;
};

std::vector<WordIndex::Posting> WordIndex::postingsOf(SpillReader& reader) const {
  std::vector<Posting> postings;
  for (std::uint64_t offset = 0; offset + 8 <= reader.size() && !reader.failed();) {
    std::string_view head = reader.at(offset, 8 + 12);
    if (head.empty()) break;
    Posting posting{};
    posting.key = takeNumber(head);
    const std::uint32_t length = takeNumber(head);
    takeNumber(head);  // the page: records are in page order
    const std::uint32_t count = takeNumber(head);
    posting.score = pageScore(count, takeNumber(head));
    posting.offset = offset;
    postings.push_back(posting);
    offset += 8 + static_cast<std::uint64_t>(length);
  }
  std::stable_sort(postings.begin(), postings.end(), [this](const Posting& a, const Posting& b) {
    if (a.key != b.key) return keys_[a.key].key < keys_[b.key].key;
    if (a.score != b.score) return a.score > b.score;
    return a.offset < b.offset;
  });
  return postings;
}

WordPageEntry WordIndex::entryOf(SpillReader& reader, const Posting& posting, std::string& record) {
  std::string_view head = reader.at(posting.offset, 8);
  if (head.size() < 8) return {};
  takeNumber(head);
  record.assign(reader.at(posting.offset + 8, takeNumber(head)));
  std::string_view in = record;
  if (reader.failed() || in.size() < 16) return {};
  const std::uint32_t pageNumber = takeNumber(in);
  const PageInfo& page = pages_[pageNumber];
  WordPageEntry entry{page.copyName, page.title, page.row, takeNumber(in), {}};
  takeNumber(in);  // in the title: already in the score
  for (std::uint32_t hits = takeNumber(in); hits > 0; --hits) {
    HitLine hit;
    hit.line = takeNumber(in);
    const std::uint32_t span = takeNumber(in);
    hit.word = {span & 0xFFFF, span >> 16};
    const std::uint32_t length = takeNumber(in);
    hit.window = in.substr(0, length);
    in.remove_prefix(length);
    entry.hits.push_back(hit);
  }
  // The search box needs the page, its rank and one line to show.
  script_ += '[';
  script_ += std::to_string(pageNumber) + "," + std::to_string(posting.score);
  if (!entry.hits.empty()) {
    const HitLine& hit = entry.hits.front();
    script_ += "," + std::to_string(hit.line) + ",";
    appendScriptString(script_, hit.window);
  }
  script_ += "],";
  putScript(false);
  return entry;
}

void WordIndex::putScript(bool all) {
  if (script_.empty() || (!all && script_.size() < scriptPiece_)) return;
  const std::string name = "search/p" + std::to_string(scriptFiles_) + ".js";
  const bool wrote = scriptBegun_ ? sink_.append(name, script_) : sink_.write(name, script_);
  if (!wrote) fail("cannot write the search files");
  scriptSize_ += script_.size();
  scriptBegun_ = true;
  script_.clear();
}

void WordIndex::entriesOf(SpillReader& reader, const std::vector<Posting>& postings,
                          std::size_t begin, std::size_t end, std::vector<WordPageEntry>& entries,
                          std::deque<std::string>& records) {
  entries.clear();
  records.clear();
  for (std::size_t i = begin; i < end; ++i) {
    entries.push_back(entryOf(reader, postings[i], records.emplace_back()));
  }
  if (reader.failed()) fail("cannot read the spill files in " + spillDirectory_);
}

void WordIndex::writeKey(SpillReader& reader, const std::vector<Posting>& postings,
                         std::size_t begin, std::size_t end) {
  Key& key = keys_[postings[begin].key];
  const std::size_t count = end - begin;
  const std::size_t parts = (count + kEntriesPerWordPage - 1) / kEntriesPerWordPage;
  if (scriptSize_ + script_.size() > kScriptFileSize) {
    putScript(true);
    scriptSize_ = 0;
    scriptBegun_ = false;
    ++scriptFiles_;
  }
  key.scriptFile = "p" + std::to_string(scriptFiles_);
  script_ += "wordmill.postings(";
  appendScriptString(script_, key.key);
  script_ += ",[";
  std::vector<WordPageEntry> entries;
  std::deque<std::string> records;  // the entries point into them
  const std::string searchLink = searchPageFileName(searchPages_[key.searchPage]) + "#" + key.name;
  if (count <= kEntriesPerWordPage) {
    // A word in few pages gets a section of a shared word page.
    if (wordGroupEntries_ + count > kEntriesPerWordPage) writeWordGroup();
    if (wordGroup_.empty()) wordGroup_ = wordGroupStart(wordGroups_ + 1, adverts_);
    entriesOf(reader, postings, begin, end, entries, records);
    appendWordSection(wordGroup_, key.display, key.name, searchLink, key.pages, key.occurrences,
                      entries);
    wordGroupEntries_ += count;
    key.wordGroup = static_cast<std::uint32_t>(wordGroups_ + 1);
    script_ += "]);\n";
    return;
  }
  for (std::size_t part = 0; part < parts && healthy_; ++part) {
    const std::size_t from = begin + part * kEntriesPerWordPage;
    entriesOf(reader, postings, from, std::min(end, from + kEntriesPerWordPage), entries, records);
    if (!sink_.write(
            wordPageFileName(key.name, part),
            wordPageHtml(key.display, key.name, searchLink, adverts_, part, parts,
                         part * kEntriesPerWordPage + 1, key.pages, key.occurrences, entries))) {
      fail("cannot write the word pages");
    }
  }
  script_ += "]);\n";
}

void WordIndex::writeWordGroup() {
  if (wordGroup_.empty()) return;
  wordGroup_ += pageEnd();
  ++wordGroups_;
  if (!sink_.write(wordGroupFileName(wordGroups_), wordGroup_)) fail("cannot write the word pages");
  wordGroup_.clear();
  wordGroupEntries_ = 0;
}

std::string WordIndex::linkOf(const Key& key) const {
  if (key.wordGroup == 0) return wordPageFileName(key.name);
  return wordGroupFileName(key.wordGroup) + "#" + key.name;
}

bool WordIndex::writeGroup(std::size_t group) {
  std::FILE* file = groups_[group];
  const long size = std::fflush(file) == 0 ? std::ftell(file) : -1;
  if (size < 0) {
    fail("cannot write the spill files in " + spillDirectory_);
    return false;
  }
  SpillReader reader(file, static_cast<std::uint64_t>(size), spillPiece_);
  const std::vector<Posting> postings = postingsOf(reader);
  if (reader.failed()) fail("cannot read the spill files in " + spillDirectory_);
  for (std::size_t begin = 0; begin < postings.size() && healthy_;) {
    std::size_t end = begin;
    while (end < postings.size() && postings[end].key == postings[begin].key) ++end;
    writeKey(reader, postings, begin, end);
    begin = end;
  }
  std::fclose(file);
  groups_[group] = nullptr;
  return healthy_;
}

void WordIndex::chooseDisplayForms() {
  // Each word is shown as it is written most often; of equally frequent forms, the last in
  // byte order (lower case before capitals), so that every run shows the same.
  std::vector<std::uint64_t> best(keys_.size(), 0);
  for (const auto& [written, form] : forms_) {
    Key& key = keys_[form.key];
    if (form.count > best[form.key] || (form.count == best[form.key] && written > key.display)) {
      best[form.key] = form.count;
      key.display = written;
    }
  }
  decltype(forms_)().swap(forms_);
}

void WordIndex::writePageLists() {
  for (std::size_t first = 0; first < pages_.size() && healthy_; first += kPagesPerScript) {
    std::string list = "wordmill.pages(" + std::to_string(first) + ",[";
    for (std::size_t i = first; i < std::min(pages_.size(), first + kPagesPerScript); ++i) {
      list += '[';
      appendScriptString(list, percentEncoded(pages_[i].copyName));
      list += ',';
      appendScriptString(list, pages_[i].title);
      list += "," + std::to_string(pages_[i].row) + "],\n";
    }
    list += "]);\n";
    if (!sink_.write("search/g" + std::to_string(first / kPagesPerScript) + ".js", list)) {
      fail("cannot write the search files");
    }
  }
}

std::vector<std::uint32_t> WordIndex::indexOrder() {
  std::vector<std::uint32_t> order(keys_.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [this](std::uint32_t a, std::uint32_t b) { return keys_[a].key < keys_[b].key; });
  searchPages_.clear();
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i % kWordsPerSearchPage == 0) searchPages_.push_back(keys_[order[i]].name);
    keys_[order[i]].searchPage = static_cast<std::uint32_t>(searchPages_.size() - 1);
  }
  return order;
}

void WordIndex::writeSearchPages(const std::vector<std::uint32_t>& order,
                                 const std::optional<std::string>& site) {
  std::string page;
  for (std::size_t i = 0; i < order.size() && healthy_; ++i) {
    const Key& key = keys_[order[i]];
    if (page.empty()) page = searchPageStart(key.display, adverts_);
    appendSearchSection(page, key.display, key.name, linkOf(key), site);
    if (i + 1 == order.size() || keys_[order[i + 1]].searchPage != key.searchPage) {
      page += searchPageEnd();
      if (!sink_.write(searchPageFileName(searchPages_[key.searchPage]), page)) {
        fail("cannot write the search pages");
      }
      page.clear();
    }
  }
}

void WordIndex::writeWordLists(const std::vector<std::uint32_t>& order) {
  std::string words;
  for (std::size_t i = 0; i < order.size() && healthy_; ++i) {
    const Key& key = keys_[order[i]];
    // The words of one two-letter beginning go into one file that typing loads.
    const std::string prefix = prefixOf(key.key);
    if (words.empty()) {
      words = "wordmill.words(";
      appendScriptString(words, prefix);
      words += ",[";
    }
    words += '[';
    appendScriptString(words, key.key);
    words += ',';
    appendScriptString(words, key.display);
    words += "," + std::to_string(key.occurrences) + "," + std::to_string(key.pages) + ",";
    appendScriptString(words, linkOf(key));
    words += ',';
    appendScriptString(words, key.scriptFile);
    words += "],\n";
    if (i + 1 == order.size() || prefixOf(keys_[order[i + 1]].key) != prefix) {
      words += "]);\n";
      if (!sink_.write("search/w_" + safeNameOf(prefix) + ".js", words)) {
        fail("cannot write the search files");
      }
      words.clear();
    }
  }
}

std::optional<std::vector<IndexEntry>> WordIndex::finish(const std::optional<std::string>& site) {
  if (!healthy_) return std::nullopt;
  chooseDisplayForms();
  const std::vector<std::uint32_t> order = indexOrder();
  for (std::size_t group = 0; group < groups_.size() && healthy_; ++group) writeGroup(group);
  if (healthy_) writeWordGroup();
  if (healthy_) putScript(true);
  std::string().swap(script_);
  writeSearchPages(order, site);
  writeWordLists(order);
  writePageLists();
  if (!healthy_) return std::nullopt;
  std::vector<IndexEntry> entries;
  entries.reserve(order.size());
  for (const std::uint32_t id : order) {
    const Key& key = keys_[id];
    entries.push_back({key.display, key.name, key.occurrences, key.key, key.pages, linkOf(key)});
  }
  return entries;
}

}  // namespace vorkal::wordmill
