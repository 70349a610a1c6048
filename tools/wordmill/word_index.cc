#include "wordmill/word_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/file_paths.h"
#include "platform/files.h"
#include "wordmill/html_text.h"
#include "wordmill/safe_name.h"
#include "wordmill/sorted_spill.h"
#include "wordmill/unicode_text.h"
#include "wordmill/word_pages.h"

namespace vorkal::wordmill {

namespace {

namespace fs = std::filesystem;

// The words are spread over this many spill files by number; finish() holds one at a time.
constexpr std::size_t kGroups = 256;
constexpr std::size_t kGroupBuffer = 16u << 10;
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

/// Numbers in 7-bit groups, low group first: the places of a word are small steps.
void putSmallNumber(std::string& out, std::uint32_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>(0x80 | (value & 0x7F)));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

/// The places of a record, given as steps from the one before, as the search box reads
/// them: base-36 steps joined by ",". False when they are cut short.
bool appendPlaces(std::string& out, std::string_view in) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  bool first = true;
  while (!in.empty()) {
    std::uint32_t value = 0;
    int shift = 0;
    while (true) {
      if (in.empty() || shift > 28) return false;
      const auto byte = static_cast<unsigned char>(in.front());
      in.remove_prefix(1);
      value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
      shift += 7;
      if (byte < 0x80) break;
    }
    if (!first) out.push_back(',');
    first = false;
    char digits[8];
    int length = 0;
    do {
      digits[length++] = kDigits[value % 36];
      value /= 36;
    } while (value > 0);
    while (length > 0) out.push_back(digits[--length]);
  }
  return true;
}

// Ranking: BM25's saturation and length weights; a word in the title counts this many times.
constexpr double kSaturation = 1.2;
constexpr double kLengthWeight = 0.75;
constexpr std::uint32_t kTitleWeight = 4;
constexpr double kScoreScale = 1000;
constexpr double kLeastRarity = 0.05;

std::string prefixOf(std::string_view key) {
  std::size_t length = 0;
  for (int i = 0; i < 2 && length < key.size(); ++i) length += decodeAt(key, length).length;
  return std::string(key.substr(0, length));
}

}  // namespace

WordIndex::WordIndex(OutputSink& sink, std::string spillDirectory, std::string adverts)
    : sink_(sink), spillDirectory_(std::move(spillDirectory)), adverts_(std::move(adverts)) {
  std::error_code error;
  fs::remove_all(systemPath(spillDirectory_), error);
  fs::create_directories(systemPath(spillDirectory_), error);
  for (std::size_t group = 0; group < kGroups && healthy_; ++group) {
    const std::string path = spillPath(group);
    std::FILE* file = openWorkFile(path, "w+b");
    if (!file) {
      fail("cannot write " + path);
      break;
    }
    std::setvbuf(file, nullptr, _IOFBF, kGroupBuffer);
    groups_.push_back(file);
    groupSizes_.push_back(0);
  }
}

WordIndex::~WordIndex() {
  for (std::FILE* file : groups_) {
    if (file) std::fclose(file);
  }
  std::error_code ignored;
  fs::remove_all(systemPath(spillDirectory_), ignored);
}

std::string WordIndex::spillPath(std::size_t group) const {
  return spillDirectory_ + "/" + std::to_string(group);
}

void WordIndex::fail(const std::string& what) {
  healthy_ = false;
  if (error_.empty()) error_ = what;
}

void WordIndex::beginPage(std::string_view copyName) {
  pages_.push_back({texts_.keep(copyName), {}, 0, 0});
  pageHits_.clear();
  windows_.clear();
  places_.clear();
  nextPlace_ = 0;
}

void WordIndex::keepPlace(PageHits& hits, std::uint32_t place) {
  if (hits.placesKept >= kPlacesKept) return;
  ++hits.placesKept;
  const auto link = static_cast<std::uint32_t>(places_.size());
  places_.push_back({place, UINT32_MAX});
  if (hits.lastPlace == UINT32_MAX) {
    hits.firstPlace = link;
  } else {
    places_[hits.lastPlace].next = link;
  }
  hits.lastPlace = link;
}

std::uint32_t WordIndex::keyOf(std::string_view written) {
  const std::uint32_t formHash = TextTable::hashOf(written);
  std::uint32_t form =
      formTable_.find(written, formHash, [this](std::uint32_t id) { return forms_[id].written; });
  if (form == TextTable::kAbsent) {
    const std::string key = matchKey(written);
    const std::uint32_t keyHash = TextTable::hashOf(key);
    std::uint32_t id =
        keyTable_.find(key, keyHash, [this](std::uint32_t other) { return keys_[other].key; });
    if (id == TextTable::kAbsent) {
      id = static_cast<std::uint32_t>(keys_.size());
      Key& fresh = keys_.emplace_back();
      fresh.key = texts_.keep(key);
      const std::string name = safeNameOf(key);
      fresh.name = name == key ? fresh.key : texts_.keep(name);
      keyTable_.insert(keyHash, id);
    }
    form = static_cast<std::uint32_t>(forms_.size());
    forms_.push_back({texts_.keep(written), id, 0});
    formTable_.insert(formHash, form);
  }
  ++forms_[form].count;
  return forms_[form].key;
}

std::string_view WordIndex::add(std::string_view written, std::uint32_t lineNumber,
                                std::string_view line, WordSpan span, bool inTitle,
                                std::uint32_t place) {
  const std::uint32_t id = keyOf(written);
  if (place == kNextPlace) place = nextPlace_;
  nextPlace_ = std::max(nextPlace_, place + 1);
  Key& key = keys_[id];
  ++occurrences_;
  ++key.occurrences;
  const auto page = static_cast<std::uint32_t>(pages_.size() - 1);
  if (key.lastPage != page) {
    // The word's first line in this page is the one its entry shows.
    key.lastPage = page;
    ++key.pages;
    key.pageSlot = static_cast<std::uint32_t>(pageHits_.size());
    WordSpan word = span;
    const std::string_view window = windowAround(line, word);
    pageHits_.push_back({id, 0, 0, lineNumber, static_cast<std::uint16_t>(word.begin),
                         static_cast<std::uint16_t>(word.end), windows_.size(), window.size()});
    windows_ += window;
  }
  PageHits& hits = pageHits_[key.pageSlot];
  // Parts of one written word may share a place with a word already counted there.
  if (hits.lastPlace == UINT32_MAX || places_[hits.lastPlace].place < place) {
    keepPlace(hits, place);
  }
  ++hits.count;
  if (inTitle) ++hits.inTitle;
  return key.name;
}

void WordIndex::spill(const PageHits& hits) {
  const std::string_view window =
      std::string_view(windows_).substr(hits.windowStart, hits.windowLength);
  record_.clear();
  putNumber(record_, hits.key);
  putNumber(record_, 0);  // the body's size, once known
  putNumber(record_, static_cast<std::uint32_t>(pages_.size() - 1));
  putNumber(record_, hits.count);
  putNumber(record_, hits.inTitle);
  putNumber(record_, 1);  // lines shown
  putNumber(record_, hits.line);
  putNumber(record_, hits.wordBegin | static_cast<std::uint32_t>(hits.wordEnd) << 16);
  putNumber(record_, static_cast<std::uint32_t>(window.size()));
  record_ += window;
  std::uint32_t before = 0;
  for (std::uint32_t link = hits.firstPlace; link != UINT32_MAX; link = places_[link].next) {
    putSmallNumber(record_, places_[link].place - before);
    before = places_[link].place;
  }
  const auto bodySize = static_cast<std::uint32_t>(record_.size() - 2 * sizeof(std::uint32_t));
  std::memcpy(record_.data() + sizeof(std::uint32_t), &bodySize, sizeof bodySize);
  const std::size_t group = hits.key % kGroups;
  groupSizes_[group] += record_.size();
  if (std::fwrite(record_.data(), 1, record_.size(), groups_[group]) != record_.size()) {
    fail("cannot write the spill files in " + spillDirectory_);
  }
}

void WordIndex::addStem(std::uint32_t id, Language language) {
  Key& key = keys_[id];
  const auto bit = static_cast<std::uint16_t>(1u << static_cast<unsigned>(language));
  if (key.languages & bit) return;
  key.languages |= bit;
  const std::string stem = stemmers_.stem(key.key, language);
  if (stem == key.key) return;
  std::string_view& stems = stems_[id];
  std::size_t at = 0;
  while (at < stems.size()) {
    const std::size_t end = std::min(stems.find(' ', at), stems.size());
    if (stems.substr(at, end - at) == stem) return;
    at = end + 1;
  }
  // The earlier list stays in the pool: a key gains a stem only once per language.
  stems = texts_.keep(stems.empty() ? stem : std::string(stems) + " " + stem);
}

void WordIndex::stemPage() {
  const auto page = static_cast<std::uint32_t>(pages_.size() - 1);
  const Language language = guessLanguage([this, page](std::string_view word) -> std::uint32_t {
    const std::uint32_t id = keyTable_.find(
        word, TextTable::hashOf(word), [this](std::uint32_t other) { return keys_[other].key; });
    if (id == TextTable::kAbsent || keys_[id].lastPage != page) return 0;
    return pageHits_[keys_[id].pageSlot].count;
  });
  for (const PageHits& hits : pageHits_) {
    addStem(hits.key, Language::english);
    if (language != Language::english) addStem(hits.key, language);
  }
}

void WordIndex::endPage(std::string_view title, unsigned long row) {
  pages_.back().title = texts_.keep(title);
  pages_.back().row = row;
  pages_.back().length = nextPlace_;
  if (!healthy_) return;
  stemPage();
  for (const PageHits& hits : pageHits_) spill(hits);
  pageHits_.clear();
  windows_.clear();
  places_.clear();
}

std::uint32_t WordIndex::scoreOf(std::uint32_t key, std::uint32_t page, std::uint32_t occurrences,
                                 std::uint32_t inTitle) const {
  const double pagesHolding = key < keys_.size() ? keys_[key].pages : 1;
  const double pagesRead = static_cast<double>(pages_.size());
  // A word in nearly every page still ranks its pages by how they hold it.
  const double rarity =
      std::max(kLeastRarity, std::log(1 + (pagesRead - pagesHolding + 0.5) / (pagesHolding + 0.5)));
  const double length = page < pages_.size() ? pages_[page].length : averageLength_;
  const double weighed = occurrences + (kTitleWeight - 1) * static_cast<double>(inTitle);
  const double saturated =
      weighed * (kSaturation + 1) /
      (weighed + kSaturation * (1 - kLengthWeight + kLengthWeight * length / averageLength_));
  return static_cast<std::uint32_t>(std::lround(kScoreScale * rarity * saturated)) + 1;
}

void WordIndex::readEntry(std::string_view in, std::uint32_t score, WordPageEntry& entry) {
  entry.hits.clear();
  if (in.size() < 16) {
    fail("cannot read the spill files in " + spillDirectory_);
    return;
  }
  const std::uint32_t pageNumber = takeNumber(in);
  const PageInfo& page = pages_[pageNumber];
  entry.copyName = page.copyName;
  entry.title = page.title;
  entry.row = page.row;
  entry.occurrences = takeNumber(in);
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
  const std::string_view places = in;
  // The search box needs the page, its rank and one line to show.
  script_ += '[';
  script_ += std::to_string(pageNumber);
  script_ += ',';
  script_ += std::to_string(score);
  if (!entry.hits.empty()) {
    const HitLine& hit = entry.hits.front();
    script_ += ',';
    script_ += std::to_string(hit.line);
    script_ += ',';
    appendScriptString(script_, hit.window);
    script_ += ",\"";
    if (!appendPlaces(script_, places)) fail("cannot read the spill files in " + spillDirectory_);
    script_ += '"';
  }
  script_ += "],";
  putScript(false);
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

void WordIndex::entriesOf(SortedSpill& sorted, const SpillRecord& first, std::size_t count,
                          std::vector<WordPageEntry>& entries) {
  // The records' bodies are copied first, into one buffer, and read after: the entries
  // point into it, and it must not move under them.
  const std::uint32_t word = first.key;  // `first` may be the record next() replaces
  batch_.clear();
  batchRecords_.clear();
  const SpillRecord* record = &first;
  while (true) {
    batchRecords_.push_back({batch_.size(), record->body.size(), record->score});
    batch_ += record->body;
    if (batchRecords_.size() == count) break;
    record = sorted.next();
    if (!record || record->key != word) {
      fail("cannot read the spill files in " + spillDirectory_);
      break;
    }
  }
  entries.resize(batchRecords_.size());
  for (std::size_t i = 0; i < batchRecords_.size() && healthy_; ++i) {
    const BatchRecord& kept = batchRecords_[i];
    readEntry(std::string_view(batch_).substr(kept.start, kept.length), kept.score, entries[i]);
  }
}

void WordIndex::writeKey(SortedSpill& sorted, const SpillRecord& first) {
  const std::uint32_t word = first.key;  // `first` may be the record next() replaces
  Key& key = keys_[word];
  const std::size_t count = key.pages;
  const std::size_t parts = (count + kEntriesPerWordPage - 1) / kEntriesPerWordPage;
  if (scriptSize_ + script_.size() > kScriptFileSize) {
    putScript(true);
    scriptSize_ = 0;
    scriptBegun_ = false;
    ++scriptFiles_;
  }
  key.scriptFile = static_cast<std::uint32_t>(scriptFiles_);
  script_ += "wordmill.postings(";
  appendScriptString(script_, key.key);
  script_ += ",[";
  std::vector<WordPageEntry>& entries = entries_;
  std::string searchLink = searchPageFileName(searchPages_[key.searchPage]) + "#";
  searchLink += key.name;
  if (count <= kEntriesPerWordPage) {
    // A word in few pages gets a section of a shared word page.
    if (wordGroupEntries_ + count > kEntriesPerWordPage) writeWordGroup();
    if (wordGroup_.empty()) wordGroup_ = wordGroupStart(wordGroups_ + 1, adverts_);
    entriesOf(sorted, first, count, entries);
    appendWordSection(wordGroup_, key.display, key.name, searchLink, key.pages, key.occurrences,
                      entries);
    wordGroupEntries_ += count;
    key.wordGroup = static_cast<std::uint32_t>(wordGroups_ + 1);
    script_ += "]);\n";
    return;
  }
  const SpillRecord* partFirst = &first;
  for (std::size_t part = 0; part < parts && healthy_; ++part) {
    if (part > 0) partFirst = sorted.next();
    if (!partFirst || partFirst->key != word) {
      fail("cannot read the spill files in " + spillDirectory_);
      break;
    }
    const std::size_t from = part * kEntriesPerWordPage;
    entriesOf(sorted, *partFirst, std::min(count - from, kEntriesPerWordPage), entries);
    if (!sink_.write(wordPageFileName(key.name, part),
                     wordPageHtml(key.display, key.name, searchLink, adverts_, part, parts,
                                  from + 1, key.pages, key.occurrences, entries))) {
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
  std::string link = wordGroupFileName(key.wordGroup) + "#";
  link += key.name;
  return link;
}

bool WordIndex::writeGroup(std::size_t group) {
  std::FILE* file = groups_[group];
  if (std::fflush(file) != 0) {
    fail("cannot write the spill files in " + spillDirectory_);
    return false;
  }
  {
    SortedSpill sorted(
        file, groupSizes_[group], spillDirectory_ + "/run" + std::to_string(group) + "_",
        sortBudget_, [this](std::uint32_t key) { return keys_[key].rank; },
        [this](std::uint32_t key, std::uint32_t page, std::uint32_t occurrences,
               std::uint32_t inTitle) { return scoreOf(key, page, occurrences, inTitle); });
    while (healthy_) {
      const SpillRecord* first = sorted.next();
      if (!first) break;
      if (first->key >= keys_.size()) {
        fail("cannot read the spill files in " + spillDirectory_);
        break;
      }
      writeKey(sorted, *first);
    }
    if (sorted.failed()) fail("cannot read the spill files in " + spillDirectory_);
  }
  std::fclose(file);
  groups_[group] = nullptr;
  // Removed at once, its pages may never reach the disk.
  removeFile(spillPath(group));
  return healthy_;
}

void WordIndex::chooseDisplayForms() {
  // Each word is shown as it is written most often; of equally frequent forms, the last in
  // byte order (lower case before capitals), so that every run shows the same.
  std::vector<std::uint64_t> best(keys_.size(), 0);
  for (const Form& form : forms_) {
    Key& key = keys_[form.key];
    if (form.count > best[form.key] ||
        (form.count == best[form.key] && form.written > key.display)) {
      best[form.key] = form.count;
      key.display = form.written;
    }
  }
  // The spellings stay in the pool; only their list and table go.
  std::deque<Form>().swap(forms_);
  formTable_.release();
  keyTable_.release();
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

void WordIndex::orderKeys() {
  order_.resize(keys_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(),
            [this](std::uint32_t a, std::uint32_t b) { return keys_[a].key < keys_[b].key; });
  searchPages_.clear();
  for (std::size_t i = 0; i < order_.size(); ++i) {
    Key& key = keys_[order_[i]];
    if (i % kWordsPerSearchPage == 0) searchPages_.push_back(key.name);
    key.rank = static_cast<std::uint32_t>(i);
    key.searchPage = static_cast<std::uint32_t>(searchPages_.size() - 1);
  }
}

void WordIndex::writeSearchPages(const std::optional<std::string>& site) {
  const std::vector<std::uint32_t>& order = order_;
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

void WordIndex::writeWordLists() {
  const std::vector<std::uint32_t>& order = order_;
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
    appendScriptString(words, "p" + std::to_string(key.scriptFile));
    // The stems join a word to its inflected forms, which begin as it does.
    const auto stems = stems_.find(order[i]);
    if (stems != stems_.end()) {
      words += ',';
      appendScriptString(words, stems->second);
    }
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

bool WordIndex::finish(const std::optional<std::string>& site) {
  if (!healthy_) return false;
  double lengths = 0;
  for (const PageInfo& page : pages_) lengths += page.length;
  averageLength_ = pages_.empty() ? 1 : std::max(1.0, lengths / static_cast<double>(pages_.size()));
  chooseDisplayForms();
  orderKeys();
  for (std::size_t group = 0; group < groups_.size() && healthy_; ++group) writeGroup(group);
  if (healthy_) writeWordGroup();
  if (healthy_) putScript(true);
  std::string().swap(script_);
  writeSearchPages(site);
  writeWordLists();
  writePageLists();
  return healthy_;
}

IndexEntry WordIndex::indexEntry(std::size_t rank) const {
  const Key& key = keys_[order_[rank]];
  return {key.display, key.name, key.occurrences, key.key, key.pages, linkOf(key)};
}

}  // namespace vorkal::wordmill
