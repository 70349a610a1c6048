#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace vorkal {

/// Lines a listing sort cuts and sorts in memory at a time.
inline constexpr int kChunkLines = 2000;
/// Chunk files merged (and open) at a time.
inline constexpr int kMergeWidth = 200;

/// True when `a` comes before `b`: byte values compared unsigned, a beginning of a line
/// before the line itself (so the empty line comes first).
bool listingLess(std::string_view a, std::string_view b);
/// The lines in lower case, sorted by listingLess; equal lines are all kept.
std::vector<std::string> sortedChunk(const std::vector<std::string>& lines);
/// The name of chunk file `k`: kSortChunkPrefix, `k`, kSortChunkExtension (see work_files.h).
std::string chunkFileName(int k);
/// The number of lines of a text file, blank lines included; 0 when it cannot be read.
long long countLines(const std::string& path);
/// True when every line of the file is not smaller than the one before it (a missing file
/// counts as in order).
bool isInListingOrder(const std::string& path);

/// Sorts the lines of the file `input`, in lower case, into the file `output` through chunk
/// files of kChunkLines lines, printing one progress line per full chunk. Returns false,
/// and the program ends, when `input` is empty (no name), and after "sort error" when the
/// merged result is out of order or a work file cannot be written.
bool SortListing(Console& console, const std::string& input, const std::string& output);
/// SortListing for a caller that has removed the chunk files of an earlier sort (those
/// isChunkFileName tells) already, so that the sort does not read the directory again.
bool SortListingWithoutOldChunks(Console& console, const std::string& input,
                                 const std::string& output);
/// True for the name of a chunk file of any sort.
bool isChunkFileName(std::string_view name);

}  // namespace vorkal
