/*
 * Collects temporary names in aside_ and removes them on one background thread at a time. The
 * thread owns the names it was given, so the caller can set more files aside while it runs.
 */
#include "platform/file_disposal.h"

#include "platform/files.h"
#include "platform/processes.h"
#include "platform/temporary_files.h"

namespace vorkal {

FileDisposal::~FileDisposal() {
  removeAside();
  awaitRemoval();
}

void FileDisposal::awaitRemoval() {
  // Assigning to or destroying a std::thread that is still joinable ends the program, so both wait
  // here first.
  if (removal_.joinable()) removal_.join();
}

void FileDisposal::moveAside(const std::string& path) {
  if (!fileExists(path)) return;
  const std::string aside = temporaryNameFor(path);
  if (replaceFile(path, aside)) aside_.push_back(aside);
}

void FileDisposal::keepAside(const std::string& path) {
  const std::string aside = temporaryNameFor(path);
  if (linkFile(path, aside)) aside_.push_back(aside);
}

void FileDisposal::removeAside() {
  // One removal at a time: the one before has ended before these names are handed over.
  awaitRemoval();
  if (aside_.empty()) return;
  removal_ = std::thread([names = std::move(aside_)] {
    for (const auto& name : names) removeFile(name);
  });
  aside_.clear();
}

void FileDisposal::removeDetached() {
  if (!aside_.empty() && removeFilesDetached(aside_)) aside_.clear();
  removeAside();
}

}  // namespace vorkal
