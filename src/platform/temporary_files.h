#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorkal {

/// The temporary name under which a file is written before it replaces `target`: hidden,
/// beside the target, and marked with this process's number, as ".plan.csv.tmp4211_83017" for
/// "plan.csv". Of a long name only the first 32 bytes are shown (whole UTF-8 characters), so
/// that a temporary name is never too long where its target's name is not.
std::string temporaryNameFor(const std::string& target);

/// The number of the process that wrote a file named `fileName` (no directory part) as a
/// temporary of temporaryNameFor; nullopt for any other name.
std::optional<int> temporaryFileOwner(std::string_view fileName);

/// Remembers a temporary file being written, in a fixed table that a signal handler can read,
/// so that ending the program on a signal removes it. Returns the entry to forget, or -1
/// when the table is full (the file is then left to removeStaleTemporaries).
int rememberPendingTemporary(const std::string& path);
/// Forgets an entry of rememberPendingTemporary; -1 is ignored.
void forgetPendingTemporary(int entry);
/// Calls `visit` with the absolute path of every temporary being written. Async-signal-safe.
void forEachPendingTemporary(void (*visit)(const char* path));

/// True when `fileName` in `directory` is a temporary that a process no longer running left
/// (after a kill or a crash); those of running processes, and this process's pending ones,
/// are not.
bool isStaleTemporary(const std::string& directory, std::string_view fileName);
/// Removes the stale temporaries (see isStaleTemporary) of `directory`. Returns how many were
/// removed.
int removeStaleTemporaries(const std::string& directory);

}  // namespace vorkal
