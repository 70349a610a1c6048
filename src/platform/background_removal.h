#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorkal {

/// Gives the file or directory `from` the new name `to`, on the same file system, without
/// copying anything; false (errno set) when `to` exists or the entry cannot be moved.
bool moveEntry(const std::string& from, const std::string& to);

/// Says whether the file at a path is one the program made itself, and so one it may move
/// or remove. Only plain files are asked about: a directory or a link is never the program's.
using OwnedFile = bool (*)(const std::string& path);

/// True when something has the name `path`: a file, a directory, a link (also one that
/// leads nowhere).
bool pathTaken(const std::string& path);

/// The first `count` bytes of the plain file `path` (fewer when it is shorter); nullopt for
/// a link, a directory or anything else that is no plain file, and for a file that cannot
/// be read. Links are not followed.
std::optional<std::string> plainFileStart(const std::string& path, std::size_t count);

/// Gives the directory `path` a hidden temporary name beside it (see temporaryNameFor), so
/// that a new directory can take its place at once and the old one be emptied later.
/// Returns the new name, or nullopt when the directory could not be renamed (it then stays
/// where it was).
std::optional<std::string> setDirectoryAside(const std::string& path);

/// Moves every entry of the directory `aside` that is not a plain file `owned` accepts back
/// into the directory `path`: what a directory set aside held besides the program's own
/// files goes back in its place. A file of the program that stands in the way there is
/// removed first; an entry of the user's that stands there keeps its place, and the one set
/// aside stays where it is.
void moveOthersBack(const std::string& aside, const std::string& path, OwnedFile owned);

/// The directories that setDirectoryAside made of `path` in programs that have ended since
/// (a kill, or an end before their removal was done). Links are not listed.
std::vector<std::string> leftoverAsideDirectories(const std::string& path);

/// Removes, on a thread of its own and in the order given, the plain files of each directory
/// that `owned` accepts, then the directory itself when nothing else is left in it. A
/// directory that is a link is left alone, and so is every other entry. Returns at
/// once; freeing many files takes a file system long (on a disk that discards freed blocks,
/// as long as writing them), and nobody need wait for it. The end of the program stops the
/// removal after the file at hand: what is left is a leftover for the next start.
void removeInBackground(std::vector<std::string> directories, OwnedFile owned);

/// Waits until every removal handed to removeInBackground has ended.
void awaitBackgroundRemoval();

}  // namespace vorkal
