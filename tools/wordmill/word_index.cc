#include "wordmill/word_index.h"

#include <algorithm>

#include "wordmill/safe_name.h"
#include "wordmill/word_pages.h"

namespace vorkal::wordmill {

namespace {

constexpr std::size_t kWordPiece = 64u << 10;

}  // namespace

WordIndex::WordIndex(OutputSink& sink, std::string adverts, std::size_t pendingLimit)
    : sink_(sink), adverts_(std::move(adverts)), pendingLimit_(pendingLimit) {}

WordLink WordIndex::add(std::string_view word, const Occurrence& where) {
  auto found = words_.find(word);
  if (found == words_.end()) {
    found = words_.emplace(std::string(word), WordState{}).first;
    found->second.name = safeNameOf(word);
  }
  WordState& state = found->second;
  ++occurrences_;
  const bool newPage = state.occurrences == 0 || state.lastPage != where.page;
  ++state.occurrences;
  if (newPage) ++state.pages;
  if (newPage || state.lastLine != where.lineNumber) {
    ++state.lines;
    state.lastPage = where.page;
    state.lastLine = where.lineNumber;
    const std::size_t before = state.pending.size();
    state.pending +=
        wordPageEntry(where.pageName, where.lineNumber, where.column, where.line, where.span);
    pendingBytes_ += state.pending.size() - before;
    // A frequent word goes out in large pieces on its own; the many rare ones wait until
    // together they take too much room.
    if (state.pending.size() >= kWordPiece) {
      flush(found->first, state);
    } else if (pendingBytes_ > pendingLimit_) {
      flushLargest();
    }
  }
  return {found->first, state.name};
}

void WordIndex::flush(const std::string& word, WordState& state) {
  if (!state.begun) {
    healthy_ = healthy_ && sink_.write(wordPageFileName(state.name),
                                       wordPageStart(word, state.name, adverts_) + state.pending);
    state.begun = true;
  } else {
    healthy_ = healthy_ && sink_.append(wordPageFileName(state.name), state.pending);
  }
  pendingBytes_ -= state.pending.size();
  std::string().swap(state.pending);
}

void WordIndex::flushLargest() {
  // Frequent words hold most of the waiting text, so a few files take most of it away.
  std::vector<Words::value_type*> waiting;
  for (auto& entry : words_) {
    if (!entry.second.pending.empty()) waiting.push_back(&entry);
  }
  std::sort(waiting.begin(), waiting.end(), [](const auto* a, const auto* b) {
    return a->second.pending.size() > b->second.pending.size();
  });
  for (auto* entry : waiting) {
    if (pendingBytes_ <= pendingLimit_ / 2 || !healthy_) break;
    flush(entry->first, entry->second);
  }
}

std::optional<std::vector<IndexEntry>> WordIndex::finish(const std::optional<std::string>& site) {
  std::vector<Words::value_type*> sorted;
  sorted.reserve(words_.size());
  for (auto& entry : words_) sorted.push_back(&entry);
  std::sort(sorted.begin(), sorted.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  std::vector<IndexEntry> entries;
  entries.reserve(sorted.size());
  for (auto* entry : sorted) {
    const std::string& word = entry->first;
    WordState& state = entry->second;
    const std::string end = wordPageEnd({state.occurrences, state.lines, state.pages});
    state.pending += end;
    pendingBytes_ += end.size();
    flush(word, state);
    healthy_ = healthy_ && sink_.write(searchPageFileName(state.name),
                                       searchPageHtml(word, state.name, site, adverts_));
    if (!healthy_) return std::nullopt;
    entries.push_back({word, state.name, state.occurrences});
  }
  return entries;
}

}  // namespace vorkal::wordmill
