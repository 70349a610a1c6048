#include "app/directory_listing.h"

#include <algorithm>

#include "platform/files.h"

namespace vorkal {
namespace {

constexpr std::string_view kMarkedEnd = "  <program>";

}  // namespace

bool lineLess(std::string_view aName, std::string_view aRest, std::string_view bName,
              std::string_view bRest) {
  // The names are compared at once; only a name that begins the other needs the rest.
  const std::size_t common = std::min(aName.size(), bName.size());
  if (const int order = aName.substr(0, common).compare(bName.substr(0, common)); order != 0) {
    return order < 0;
  }
  const auto at = [](std::string_view name, std::string_view rest, std::size_t i) -> int {
    if (i < name.size()) return static_cast<unsigned char>(name[i]);
    if (i - name.size() < rest.size()) return static_cast<unsigned char>(rest[i - name.size()]);
    return -1;  // the line has ended
  };
  for (std::size_t i = common;; ++i) {
    const int a = at(aName, aRest, i);
    const int b = at(bName, bRest, i);
    if (a != b) return a < b;
    if (a < 0) return false;
  }
}

DirectoryListing::DirectoryListing() : heading_(" Directory of " + currentDirectory()) {
  forEachFile(".", [this](const std::string& file) {
    if (file.size() > 255) return;  // no file system names a file so
    names_.push_back(isExecutableFile(file) ? '\1' : '\0');
    names_.push_back(static_cast<char>(file.size()));
    entries_.push_back(static_cast<std::uint32_t>(names_.size()));
    names_.append(file);
  });
  names_.shrink_to_fit();
  entries_.shrink_to_fit();
}

std::string_view DirectoryListing::name(std::uint32_t entry) const {
  return {names_.data() + entry, static_cast<unsigned char>(names_[entry - 1])};
}

void DirectoryListing::sortByName() {
  if (byName_) return;
  std::sort(entries_.begin(), entries_.end(),
            [this](std::uint32_t a, std::uint32_t b) { return name(a) < name(b); });
  byName_ = true;
}

std::string DirectoryListing::writeByName(const std::string& path, bool programsOnly) {
  sortByName();
  AtomicFileWriter out(path, Durability::noFlush);
  out.writeLine(heading_);
  for (const std::uint32_t entry : entries_) {
    if (isProgram(entry)) {
      out.write(name(entry));
      out.writeLine(kMarkedEnd);
    } else if (!programsOnly) {
      out.writeLine(name(entry));
    }
  }
  return out.commit() ? std::string() : out.error();
}

std::string DirectoryListing::writeSortedLines(const std::string& path) {
  const auto rest = [this](std::uint32_t entry) {
    return isProgram(entry) ? kMarkedEnd : std::string_view();
  };
  std::sort(entries_.begin(), entries_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return lineLess(name(a), rest(a), name(b), rest(b));
  });
  byName_ = false;
  AtomicFileWriter out(path, Durability::noFlush);
  bool headingWritten = false;
  for (const std::uint32_t entry : entries_) {
    if (!headingWritten && lineLess(heading_, {}, name(entry), rest(entry))) {
      out.writeLine(heading_);
      headingWritten = true;
    }
    out.write(name(entry));
    out.writeLine(rest(entry));
  }
  if (!headingWritten) out.writeLine(heading_);
  return out.commit() ? std::string() : out.error();
}

}  // namespace vorkal
