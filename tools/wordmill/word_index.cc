#include "wordmill/word_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/file_paths.h"
#include "platform/files.h"
#include "wordmill/html_text.h"
#include "wordmill/posting_code.h"
#include "wordmill/safe_name.h"
#include "wordmill/sorted_spill.h"
#include "wordmill/unicode_text.h"
#include "wordmill/word_pages.h"

namespace vorkal::wordmill {

namespace {

namespace fs = std::filesystem;

// The words are spread over one spill file for each first byte of their keys; finish() holds
// one at a time, and taking them in turn takes the words in index order.
constexpr std::size_t kGroups = 256;
constexpr std::size_t kGroupBuffer = 8u << 10;
// Its list of pages comes in files of this many pages: a page of results loads few bytes.
constexpr std::size_t kPagesPerScript = 40;
// A word's places kept for phrases: its first ones in each page, and in all its pages at most
// about this many, so that a word in most pages keeps few in each and its postings stay small.
constexpr std::size_t kPlacesPerWord = 150000;
constexpr std::size_t kPlacesPerPage = 16;
// A word's postings carry the lines of the few pages where it ranks best, which the search
// box shows (of other pages it shows the title alone); its word page's line links to the best.
constexpr std::size_t kBestKept = 2;
// Word sections share a word page up to about this size.
constexpr std::size_t kWordGroupSize = 24u << 10;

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

// The texts kept (words, spellings, names, titles) take at most about this much memory:
// beyond it, new words are left out as beyond the most words.
constexpr std::size_t kMostTextBytes = 24u << 20;
// What a word adds to the output, about: its line on a word page, in a word list and its
// postings, and its key and spelling written in each (and in the line shown).
constexpr std::size_t kOutputPerWord = 200;
constexpr std::size_t kOutputPerLetter = 5;

// A page of very many different words goes to the spill files in parts, so that memory holds
// at most about pageWordsHeld_ of them, this many bytes of their lines' pieces and this many
// of their places.
constexpr std::size_t kPageWindowsHeld = 4u << 20;
constexpr std::size_t kPagePlacesHeld = 1u << 19;

// A postings file: one call that gives the search box its words' postings.
constexpr std::string_view kShardStart = "wordmill.postings([\n";
constexpr std::string_view kShardEnd = "]);\n";
constexpr std::string_view kShardFrame = "wordmill.postings([\n]);\n";

// Ranking: BM25's saturation and length weights; a word in the title counts this many times.
constexpr double kSaturation = 1.2;
constexpr double kLengthWeight = 0.75;
constexpr std::uint32_t kTitleWeight = 4;
constexpr double kScoreScale = 100;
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
  // The streams' buffers are given: a stream given only a size keeps the system's block size.
  groupBuffers_ = std::make_unique<char[]>(kGroups * kGroupBuffer);
  for (std::size_t group = 0; group < kGroups && healthy_; ++group) {
    const std::string path = spillPath(group);
    std::FILE* file = openWorkFile(path, "w+b");
    if (!file) {
      fail("cannot write " + path);
      break;
    }
    std::setvbuf(file, groupBuffers_.get() + group * kGroupBuffer, _IOFBF, kGroupBuffer);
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
      // Beyond the words memory and the output have room for, new words are left out.
      const std::size_t cost = kOutputPerWord + kOutputPerLetter * key.size();
      if (keys_.size() >= mostWords_ || texts_.bytesHeld() >= kMostTextBytes ||
          cost > outputRoom_) {
        return TextTable::kAbsent;
      }
      outputRoom_ -= cost;
      id = static_cast<std::uint32_t>(keys_.size());
      Key& fresh = keys_.emplace_back();
      fresh.key = texts_.keep(key);
      const std::string name = safeNameOf(key);
      fresh.name = name == key ? fresh.key : texts_.keep(name);
      keyTable_.insert(keyHash, id);
    }
    // Spellings beyond twice the words are not told apart: the word is shown as one kept.
    if (forms_.size() >= 2 * mostWords_) return id;
    form = static_cast<std::uint32_t>(forms_.size());
    forms_.push_back({texts_.keep(written), id, 0});
    formTable_.insert(formHash, form);
  }
  ++forms_[form].count;
  return forms_[form].key;
}

void WordIndex::openHits(std::uint32_t id, std::uint32_t lineNumber, std::string_view line,
                         WordSpan span) {
  keys_[id].pageSlot = static_cast<std::uint32_t>(pageHits_.size());
  WordSpan word = span;
  const std::string_view window = windowAround(line, word);
  pageHits_.push_back({id, 0, 0, lineNumber, static_cast<std::uint16_t>(word.begin),
                       static_cast<std::uint16_t>(word.end), windows_.size(), window.size()});
  windows_ += window;
}

void WordIndex::flushPage() {
  stemPage();
  for (const PageHits& hits : pageHits_) {
    spill(hits);
    keys_[hits.key].pageSlot = kSpilled;
  }
  pageHits_.clear();
  windows_.clear();
  places_.clear();
}

std::string_view WordIndex::add(std::string_view written, std::uint32_t lineNumber,
                                std::string_view line, WordSpan span, bool inTitle,
                                std::uint32_t place) {
  if (place == kNextPlace) place = nextPlace_;
  nextPlace_ = std::max(nextPlace_, place + 1);
  const std::uint32_t id = keyOf(written);
  if (id == TextTable::kAbsent) {
    ++wordsLeftOut_;
    return {};
  }
  Key& key = keys_[id];
  ++occurrences_;
  ++key.occurrences;
  const auto page = static_cast<std::uint32_t>(pages_.size() - 1);
  if (key.lastPage != page) {
    // The word's first line in this page is the one its entry shows.
    key.lastPage = page;
    ++key.pages;
    openHits(id, lineNumber, line, span);
  } else if (key.pageSlot == kSpilled) {
    // What the page held of the word went to the spill file: its further hits come after.
    openHits(id, lineNumber, line, span);
  }
  PageHits& hits = pageHits_[key.pageSlot];
  // Parts of one written word may share a place with a word already counted there.
  if (hits.lastPlace == UINT32_MAX || places_[hits.lastPlace].place < place) {
    keepPlace(hits, place);
  }
  ++hits.count;
  if (inTitle) ++hits.inTitle;
  const std::string_view name = key.name;
  // A page of very many different words goes to the spill files in parts.
  if (pageHits_.size() >= pageWordsHeld_ || windows_.size() >= kPageWindowsHeld ||
      places_.size() >= kPagePlacesHeld) {
    flushPage();
  }
  return name;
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
  const std::string_view key = keys_[hits.key].key;
  const std::size_t group = key.empty() ? 0 : static_cast<unsigned char>(key.front());
  ++keys_[hits.key].records;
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
    if (id == TextTable::kAbsent || keys_[id].lastPage != page || keys_[id].pageSlot == kSpilled) {
      return 0;
    }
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
  flushPage();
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

bool WordIndex::readPosting(std::string_view in, Posting& posting) {
  if (in.size() < 16) return false;
  posting.page = takeNumber(in);
  posting.occurrences = takeNumber(in);
  posting.inTitle = takeNumber(in);
  posting.line = 0;
  posting.window.clear();
  for (std::uint32_t lines = takeNumber(in); lines > 0; --lines) {
    if (in.size() < 12) return false;
    posting.line = takeNumber(in);
    const std::uint32_t span = takeNumber(in);
    posting.word = {span & 0xFFFF, span >> 16};
    const std::uint32_t length = takeNumber(in);
    if (in.size() < length) return false;
    posting.window.assign(in.substr(0, length));
    in.remove_prefix(length);
  }
  posting.places.clear();
  std::uint32_t place = 0;  // the places of a record go on from those of the one before

  while (!in.empty()) {
    std::uint32_t step = 0;
    for (int shift = 0;; shift += 7) {
      if (in.empty() || shift > 28) return false;
      const auto byte = static_cast<unsigned char>(in.front());
      in.remove_prefix(1);
      step |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
      if (byte < 0x80) break;
    }
    place += step;
    posting.places.push_back(place);
  }
  return true;
}

void WordIndex::keepBest(const Posting& posting) {
  // The best pages, highest score first and of equal scores the first page: a page comes
  // in only when it ranks above the last one kept.
  const auto above = [](const BestPage& a, std::uint32_t score, std::uint32_t page) {
    return a.score > score || (a.score == score && a.page < page);
  };
  if (best_.size() == kBestKept && above(best_.back(), posting.score, posting.page)) return;
  if (best_.size() == kBestKept) best_.pop_back();
  auto at = best_.begin();
  while (at != best_.end() && above(*at, posting.score, posting.page)) ++at;
  best_.insert(at, {posting.score, posting.page, posting.occurrences, posting.line, posting.word,
                    posting.window});
}

void WordIndex::putShard() {
  if (shard_.empty()) return;
  if (!sink_.write("search/p" + std::to_string(shards_) + ".js",
                   std::string(kShardStart) + shard_ + std::string(kShardEnd))) {
    fail("cannot write the search files");
  }
  ++shards_;
  shard_.clear();
}

void WordIndex::putPosting(std::uint32_t word, std::size_t placesKept,
                           std::uint32_t& previousPage) {
  Posting& posting = merged_;
  std::sort(posting.places.begin(), posting.places.end());
  posting.places.erase(std::unique(posting.places.begin(), posting.places.end()),
                       posting.places.end());
  posting.score = scoreOf(word, posting.page, posting.occurrences, posting.inTitle);
  if (posting.places.size() > placesKept) posting.places.resize(placesKept);
  appendCodedPosting(coded_, previousPage, posting.page, posting.score, posting.places);
  previousPage = posting.page;
  keepBest(posting);
}

void WordIndex::writeKey(SortedSpill& sorted, const SpillRecord& first) {
  const std::uint32_t word = first.key;  // `first` may be the record next() replaces
  Key& key = keys_[word];
  const std::size_t placesKept = std::clamp<std::size_t>(
      kPlacesPerWord / std::max<std::uint32_t>(1, key.pages), 1, kPlacesPerPage);
  coded_.clear();
  best_.clear();
  std::uint32_t previousPage = 0;
  const SpillRecord* record = &first;
  // A page that went to the spill files in parts has a record for each, one after another.
  for (std::uint32_t i = 0; i < key.records && healthy_; ++i) {
    if (i > 0) record = sorted.next();
    if (!record || record->key != word || !readPosting(record->body, posting_)) {
      fail("cannot read the spill files in " + spillDirectory_);
      return;
    }
    if (i > 0 && posting_.page == merged_.page) {
      // The records of one page may come in any order: the first line is the least.
      merged_.occurrences += posting_.occurrences;
      merged_.inTitle += posting_.inTitle;
      merged_.places.insert(merged_.places.end(), posting_.places.begin(), posting_.places.end());
      if (posting_.line < merged_.line) {
        merged_.line = posting_.line;
        merged_.word = posting_.word;
        std::swap(merged_.window, posting_.window);
      }
      continue;
    }
    if (i > 0) putPosting(word, placesKept, previousPage);
    std::swap(merged_, posting_);
  }
  if (key.records > 0 && healthy_) putPosting(word, placesKept, previousPage);
  std::string text = "[";
  appendScriptString(text, key.key);
  text += ",\"";
  text += coded_;
  text += "\",{";
  for (std::size_t i = 0; i < best_.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(best_[i].page) + ':';
    appendScriptString(text, best_[i].window);
  }
  text += "}],\n";
  if (shard_.size() + text.size() + kShardFrame.size() > shardSize_) putShard();
  key.scriptFile = static_cast<std::uint32_t>(shards_);
  shard_ += text;
  writeSection(key);
}

void WordIndex::writeSection(Key& key) {
  WordPageEntry& entry = entry_;
  entry.hits.clear();
  if (!best_.empty()) {
    const BestPage& best = best_.front();
    const PageInfo& page = pages_[best.page];
    entry.copyName = page.copyName;
    entry.title = page.title;
    entry.row = page.row;
    entry.occurrences = best.occurrences;
    entry.hits.push_back({best.line, best.window, best.word});
  }
  if (wordGroup_.empty()) wordGroup_ = wordGroupStart(wordGroups_ + 1, adverts_);
  appendWordLine(wordGroup_, key.display, key.name, key.pages, key.occurrences, entry);
  key.wordGroup = static_cast<std::uint32_t>(wordGroups_ + 1);
  if (wordGroup_.size() >= kWordGroupSize) writeWordGroup();
}

void WordIndex::writeWordGroup() {
  if (wordGroup_.empty()) return;
  wordGroup_ += pageEnd();
  ++wordGroups_;
  if (!sink_.write(wordGroupFileName(wordGroups_), wordGroup_)) fail("cannot write the word pages");
  wordGroup_.clear();
}

std::string WordIndex::linkOf(const Key& key) const {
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
               std::uint32_t inTitle) { return scoreOf(key, page, occurrences, inTitle); },
        SpillOrder::kByPage);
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
  for (Key& key : keys_) {
    if (key.display.empty()) key.display = key.key;
  }
  // The spellings stay in the pool; only their list and table go.
  std::deque<Form>().swap(forms_);
  formTable_.release();
  keyTable_.release();
}

void WordIndex::writePageLists() {
  // A page's copy is "page_<name>.htm": the list holds the name, its title and its row.
  constexpr std::string_view kCopyStart = "page_";
  constexpr std::string_view kCopyEnd = ".htm";
  for (std::size_t first = 0; first < pages_.size() && healthy_; first += kPagesPerScript) {
    std::string list = "wordmill.pages(" + std::to_string(first) + ",[";
    for (std::size_t i = first; i < std::min(pages_.size(), first + kPagesPerScript); ++i) {
      std::string_view copy = pages_[i].copyName;
      copy.remove_prefix(std::min(copy.size(), kCopyStart.size()));
      copy.remove_suffix(std::min(copy.size(), kCopyEnd.size()));
      list += '[';
      appendScriptString(list, percentEncoded(copy));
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
  for (std::size_t i = 0; i < order_.size(); ++i) {
    Key& key = keys_[order_[i]];
    key.rank = static_cast<std::uint32_t>(i);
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
    // The word, its spelling when it differs, its counts, its word page and its postings'
    // file; then its stems, which join it to its inflected forms (they begin as it does),
    // and the name of its section when it is not the word.
    words += '[';
    appendScriptString(words, key.key);
    words += ',';
    appendScriptString(words, key.display == key.key ? std::string_view() : key.display);
    words += "," + std::to_string(key.occurrences) + "," + std::to_string(key.pages) + "," +
             std::to_string(key.wordGroup) + "," + std::to_string(key.scriptFile);
    const auto stems = stems_.find(order[i]);
    const bool named = key.name != key.key;
    if (stems != stems_.end() || named) {
      words += ',';
      appendScriptString(words, stems != stems_.end() ? stems->second : std::string_view());
    }
    if (named) {
      words += ',';
      appendScriptString(words, key.name);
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
  site_ = site;
  double lengths = 0;
  for (const PageInfo& page : pages_) lengths += page.length;
  averageLength_ = pages_.empty() ? 1 : std::max(1.0, lengths / static_cast<double>(pages_.size()));
  chooseDisplayForms();
  orderKeys();
  for (std::size_t group = 0; group < groups_.size() && healthy_; ++group) writeGroup(group);
  if (healthy_) writeWordGroup();
  if (healthy_ && !pages_.empty() &&
      !sink_.write(std::string(kWebSearchPage), webSearchPage(adverts_, site_))) {
    fail("cannot write the word pages");
  }
  if (healthy_) putShard();
  std::string().swap(shard_);
  std::string().swap(coded_);
  writeWordLists();
  writePageLists();
  return healthy_;
}

IndexEntry WordIndex::indexEntry(std::size_t rank) const {
  const Key& key = keys_[order_[rank]];
  return {key.display, key.name, key.occurrences, key.key, key.pages, linkOf(key), key.wordGroup};
}

}  // namespace vorkal::wordmill
