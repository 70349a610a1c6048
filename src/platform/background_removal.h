#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorkal {

/// Gives the file or directory `from` the new name `to`, on the same file system, without
/// copying anything; false (errno set) when `to` exists or the entry cannot be moved.
bool moveEntry(const std::string& from, const std::string& to);

/// Says whether a file name is one the program made itself, and so one it may remove.
using OwnedName = bool (*)(std::string_view name);

/// Gives the directory `path` a hidden temporary name beside it (see temporaryNameFor), so
/// that a new directory can take its place at once and the old one be emptied later.
/// Returns the new name, or nullopt when the directory could not be renamed (it then stays
/// where it was).
std::optional<std::string> setDirectoryAside(const std::string& path);

/// Moves every entry of the directory `aside` whose name `owned` does not accept back into
/// the directory `path`, unless an entry of that name stands there: what a directory set
/// aside held besides the program's own files goes back in its place.
void moveOthersBack(const std::string& aside, const std::string& path, OwnedName owned);

/// The directories that setDirectoryAside made of `path` in programs that have ended since
/// (a kill, or an end before their removal was done). Links are not listed.
std::vector<std::string> leftoverAsideDirectories(const std::string& path);

/// Removes, on a thread of its own and in the order given, the files of each directory whose
/// names `owned` accepts, then the directory itself when nothing else is left in it. A
/// directory that is a link is left alone, and so is every file of another name. Returns at
/// once; freeing many files takes a file system long (on a disk that discards freed blocks,
/// as long as writing them), and nobody need wait for it. The end of the program stops the
/// removal after the file at hand: what is left is a leftover for the next start.
void removeInBackground(std::vector<std::string> directories, OwnedName owned);

/// Waits until every removal handed to removeInBackground has ended.
void awaitBackgroundRemoval();

}  // namespace vorkal
