#include "app/advert_fetch.h"

#include "app/program_end.h"
#include "core/settings.h"
#include "core/site_address.h"
#include "core/text.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/platform_texts.h"

namespace vorkal {
namespace {

// The download and its extract are made again by every start: they do not wait for the disk.
constexpr Durability kAdvertFiles = Durability::noFlush;

// Downloads the page; a file address is read natively, under the same bounds, and only
// when it names a plain file: a FIFO or a device would never end. False when the page did
// not arrive within the bounds.
bool download(Session& s, const std::string& address, const AdvertFetchBounds& bounds) {
  if (isFileAddress(address)) {
    const std::string source = fileAddressPath(address, pathsBeginWithDrives());
    const auto page =
        readPlainFileWithin(source, bounds.pageSizeLimit, bounds.deadlineMilliseconds);
    if (!page) return false;
    writeFileAtomically(kAdvertPage, *page, kAdvertFiles);
  } else {
    RunBounds run;
    run.deadlineMilliseconds = bounds.deadlineMilliseconds;
    run.logFile = kAdvertLog;
    run.watchedFile = kAdvertPage;
    run.watchedFileLimit = bounds.pageSizeLimit;
    if (s.processes.runBounded(advertDownloadCommand(address), run) == kRunOutOfBounds) {
      return false;
    }
  }
  return fileSize(kAdvertPage).value_or(0) <= bounds.pageSizeLimit;
}

// Removes the earlier download; false when it is still there, or when the download would
// be written through a link: a directory that is a link is refused, and a link in the
// page's place (one that leads nowhere too) is removed.
bool removeEarlierDownload() {
  if (isSymbolicLink(kAdvertDirectory)) return false;
  for (const auto& name : listFiles(kAdvertDirectory)) {
    if (name.starts_with("oglasi")) removeFile(std::string(kAdvertDirectory) + "/" + name);
  }
  if (isSymbolicLink(kAdvertPage)) removeFile(kAdvertPage);
  makeDirectory(kAdvertDirectory);
  return !fileExists(kAdvertPage) && !isSymbolicLink(kAdvertPage);
}

[[noreturn]] void showFailure(Console& console, bool addressSet) {
  console.printLine();
  console.printLine(std::string(31, '-'));
  console.printLine("Check your internet connection!");
  console.printLine(std::string("Check ") + platformTexts().fetcherName + "!");
  if (!addressSet) console.printLine("Set VORKAL_AD_URL to a local page to work offline.");
  console.printLine();
  console.printLine("<...> any key to continue and end");
  EndOnAnyKey(console);
}

}  // namespace

std::vector<std::string> advertDownloadCommand(const std::string& address) {
  // "--" keeps an address from being read as an option.
  return {
      "wget", "-nv",  "--timeout=15", "--tries=2", std::string("--output-document=") + kAdvertPage,
      "--",   address};
}

std::vector<std::string> advertExtract(const std::vector<std::string>& pageLines) {
  std::vector<std::string> extract{std::string("---------- ") + kAdvertPage};
  for (const auto& line : pageLines) {
    if (contains(line, "<p>")) extract.push_back(line);
  }
  return extract;
}

int paragraphCount(const std::vector<std::string>& extractLines) {
  int count = 0;
  for (const auto& line : extractLines) {
    if (contains(lowerAscii(line), "<p>")) ++count;
  }
  return count;
}

void FetchAdvertisementsWithin(Session& s, const AdvertFetchBounds& bounds) {
  const auto setAddress = environmentVariable("VORKAL_AD_URL");
  const std::string address = setAddress.value_or(settings::kAdvertisementPage);
  // The lines so far are on the screen while the network is waited for.
  s.console.printLine("Fetching the advertisement...");
  s.console.flush();
  removeFile(kAdvertExtract);
  std::vector<std::string> page;  // a download that could not be removed never counts
  if (removeEarlierDownload() && download(s, address, bounds)) page = readLines(kAdvertPage);
  std::string extract;
  for (const auto& line : advertExtract(page)) extract += line + "\r\n";
  writeFileAtomically(kAdvertExtract, extract, kAdvertFiles);
  if (paragraphCount(readLines(kAdvertExtract)) < 1) showFailure(s.console, setAddress.has_value());
}

void FetchAdvertisements(Session& s) {
  FetchAdvertisementsWithin(s, AdvertFetchBounds{});
}

}  // namespace vorkal
