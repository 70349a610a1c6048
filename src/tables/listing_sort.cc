#include "tables/listing_sort.h"

#include <algorithm>
#include <memory>

#include "core/text.h"
#include "core/work_files.h"
#include "platform/files.h"

namespace vorkal {
namespace {

constexpr const char* kMergeResult = workfiles::kSortMergeResult;
// The sort's files are made again from the listing on every sort: none waits for the disk.
constexpr Durability kSortFiles = Durability::noFlush;
constexpr std::size_t kMergeBuffer = 1 << 14;

// Unwinds a sort that cannot finish from the depth of its chunk and merge steps to the
// sort's entry, which returns false; it never leaves this file.
struct SortFailed {};

[[noreturn]] void sortFailed(Console& console, const std::optional<Failure>& failure) {
  if (failure) console.printLine(failure->detail);
  console.printLine("sort error");
  throw SortFailed{};
}

void failOnError(Console& console, const std::optional<Failure>& failure) {
  if (failure) sortFailed(console, failure);
}

// Chunks of an earlier sort would be merged into this one if they were left in place.
void removeOldChunks() {
  std::vector<std::string> old;
  forEachFile(".", [&old](const std::string& name) {
    if (isChunkFileName(name)) old.push_back(name);
  });
  for (const auto& name : old) removeFile(name);
}

void printProgress(Console& console, int chunk, long long read, long long total) {
  console.print(" " + chunkFileName(chunk) + " ");
  console.printNumber(read);
  console.print("/");
  console.printNumber(total);
  console.printLine();
}

// The lines of a chunk in lower case, in one block of text that every chunk reuses: cutting
// a listing of hundreds of thousands of lines into chunks allocates nothing per line.
class ChunkLines {
 public:
  void add(std::string_view line) {
    lines_.push_back({text_.size(), line.size()});
    text_.append(line);
    const auto added = text_.end() - static_cast<std::ptrdiff_t>(line.size());
    std::transform(added, text_.end(), added, lowerLetter);
  }
  void sort() {
    std::sort(lines_.begin(), lines_.end(),
              [this](const Line& a, const Line& b) { return listingLess(at(a), at(b)); });
  }
  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  void clear() {
    text_.clear();
    lines_.clear();
  }
  template <typename Visit>
  void forEach(Visit visit) const {
    for (const Line& line : lines_) visit(at(line));
  }

 private:
  struct Line {
    std::size_t start;
    std::size_t size;
  };
  std::string_view at(const Line& line) const { return {text_.data() + line.start, line.size}; }

  std::string text_;
  std::vector<Line> lines_;
};

void writeChunk(Console& console, int chunk, ChunkLines& lines) {
  lines.sort();
  AtomicFileWriter out(chunkFileName(chunk), kSortFiles);
  lines.forEach([&out](std::string_view line) { out.writeLine(line); });
  if (!out.commit()) sortFailed(console, out.failure());
  lines.clear();
}

// Returns the number of chunk files written.
int writeChunks(Console& console, const std::string& input, long long total) {
  LineReader reader(input);
  ChunkLines chunk;
  std::string line;
  long long read = 0;
  int chunks = 0;
  while (reader.next(line)) {
    ++read;
    chunk.add(line);
    if (chunk.size() == static_cast<std::size_t>(kChunkLines)) {
      printProgress(console, ++chunks, read, total);
      writeChunk(console, chunks, chunk);
    }
  }
  if (!chunk.empty()) writeChunk(console, ++chunks, chunk);
  return chunks;
}

// The chunks' current lines as a tournament: each inner node holds the chunk whose line
// comes first below it, so that the next line of the merge takes one comparison per level
// (8 for 200 chunks), about half of what a heap takes.
class ChunkTournament {
 public:
  explicit ChunkTournament(std::vector<std::unique_ptr<LineReader>>& chunks)
      : chunks_(chunks), lines_(chunks.size()) {
    while (leaves_ < chunks.size()) leaves_ *= 2;
    tree_.assign(2 * leaves_, kNone);
    for (std::size_t k = 0; k < chunks.size(); ++k) {
      if (chunks[k]->next(lines_[k])) tree_[leaves_ + k] = static_cast<int>(k);
    }
    for (std::size_t node = leaves_ - 1; node >= 1; --node) replay(node);
  }

  /// The first line of all chunks, or null when every chunk has ended.
  const std::string* first() const { return tree_[1] == kNone ? nullptr : &line(tree_[1]); }

  /// Reads the next line of the chunk whose line came first.
  void advance() {
    const auto k = static_cast<std::size_t>(tree_[1]);
    if (!chunks_[k]->next(lines_[k])) tree_[leaves_ + k] = kNone;
    for (std::size_t node = (leaves_ + k) / 2; node >= 1; node /= 2) replay(node);
  }

 private:
  static constexpr int kNone = -1;

  const std::string& line(int chunk) const { return lines_[static_cast<std::size_t>(chunk)]; }

  void replay(std::size_t node) {
    const int a = tree_[2 * node];
    const int b = tree_[2 * node + 1];
    tree_[node] = a == kNone || (b != kNone && listingLess(line(b), line(a))) ? b : a;
  }

  std::vector<std::unique_ptr<LineReader>>& chunks_;
  std::vector<std::string> lines_;
  std::vector<int> tree_;
  std::size_t leaves_ = 1;
};

// Merges chunk files 1 to `width` into the merge result, one line per chunk in memory.
void mergeChunks(Console& console, int width) {
  std::vector<std::unique_ptr<LineReader>> chunks;
  for (int k = 1; k <= width; ++k) {
    // Many chunks are read side by side: a small buffer each keeps the merge small.
    chunks.push_back(std::make_unique<LineReader>(chunkFileName(k), kMergeBuffer));
  }
  ChunkTournament tournament(chunks);
  AtomicFileWriter out(kMergeResult, kSortFiles);
  // The merge checks its own order as it goes (a chunk out of order leaves it out of order
  // too), instead of reading its result again.
  std::string previous;
  bool inOrder = true;
  for (const std::string* line; (line = tournament.first()) != nullptr; tournament.advance()) {
    out.writeLine(*line);
    inOrder = inOrder && !listingLess(*line, previous);
    previous.assign(*line);
  }
  if (!out.commit()) sortFailed(console, out.failure());
  if (!inOrder) sortFailed(console, std::nullopt);
}

// The merged result becomes chunk 1 and the chunks not yet merged follow it, so that the
// next pass takes them up. Chunk files beyond the new count stay on disk unused.
void renumberChunks(Console& console, int chunks, int width) {
  for (int k = 1; k <= width; ++k) removeFile(chunkFileName(k));
  for (int j = width + 1; j <= chunks; ++j) {
    failOnError(console, copyFile(chunkFileName(j), chunkFileName(j - width + 1), kSortFiles));
  }
  failOnError(console, copyFile(kMergeResult, chunkFileName(1), kSortFiles));
}

}  // namespace

bool listingLess(std::string_view a, std::string_view b) {
  // char_traits<char> compares as unsigned bytes, and a beginning sorts before the whole.
  return a.compare(b) < 0;
}

std::vector<std::string> sortedChunk(const std::vector<std::string>& lines) {
  ChunkLines chunk;
  for (const auto& line : lines) chunk.add(line);
  chunk.sort();
  std::vector<std::string> sorted;
  chunk.forEach([&sorted](std::string_view line) { sorted.emplace_back(line); });
  return sorted;
}

std::string chunkFileName(int k) {
  return std::string(workfiles::kSortChunkPrefix) + std::to_string(k) +
         std::string(workfiles::kSortChunkExtension);
}

long long countLines(const std::string& path) {
  LineReader reader(path);
  long long count = 0;
  while (reader.skip()) ++count;
  return count;
}

bool isInListingOrder(const std::string& path) {
  LineReader reader(path);
  std::string previous;
  std::string line;
  for (bool first = true; reader.next(line); first = false) {
    if (!first && listingLess(line, previous)) return false;
    previous.swap(line);
  }
  return true;
}

bool isChunkFileName(std::string_view name) {
  return name.starts_with(workfiles::kSortChunkPrefix) &&
         name.ends_with(workfiles::kSortChunkExtension);
}

bool SortListing(Console& console, const std::string& input, const std::string& output) {
  if (input.empty()) return false;
  removeOldChunks();
  return SortListingWithoutOldChunks(console, input, output);
}

bool SortListingWithoutOldChunks(Console& console, const std::string& input,
                                 const std::string& output) {
  if (input.empty()) return false;
  try {
    const long long total = countLines(input);
    int chunks = writeChunks(console, input, total);
    int width = std::min(kMergeWidth, chunks);
    for (;;) {
      mergeChunks(console, width);
      if (chunks <= width) break;
      renumberChunks(console, chunks, width);
      chunks = chunks - width + 1;
      width = std::min(width, chunks);
    }
    failOnError(console, copyFile(kMergeResult, output, kSortFiles));
  } catch (const SortFailed&) {
    return false;
  }
  return true;
}

}  // namespace vorkal
