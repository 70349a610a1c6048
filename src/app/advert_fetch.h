#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/work_files.h"
#include "ui/session.h"

namespace vorkal {

/// Where the advertisement page is downloaded to, and the extract of its paragraph lines.
inline constexpr const char* kAdvertDirectory = "oglasi_wget";
inline constexpr const char* kAdvertPage = "oglasi_wget/oglasi_wget.html";
inline constexpr const char* kAdvertExtract = workfiles::kAdvertExtract;
/// What `wget` prints; its name begins like the download's, so each fetch starts it afresh.
inline constexpr const char* kAdvertLog = "oglasi_wget/oglasi_wget.log";

/// How long and how large the fetch may be: a page that does not arrive whole in time, or is
/// larger, counts as not arrived.
struct AdvertFetchBounds {
  int deadlineMilliseconds = 30'000;
  std::uintmax_t pageSizeLimit = 1 << 20;
};

/// The argument vector that downloads `address` into kAdvertPage. `wget` is bounded: each
/// wait for the network (name lookup, connection, every read) gives up after 15 seconds,
/// and a failed download is tried twice in all.
std::vector<std::string> advertDownloadCommand(const std::string& address);

/// The extract of a page: a heading line naming the page, then every line that holds
/// "<p>" (exactly so), in page order.
std::vector<std::string> advertExtract(const std::vector<std::string>& pageLines);

/// Lines of an extract that hold "<p>" in any case.
int paragraphCount(const std::vector<std::string>& extractLines);

/// Downloads the advertisement page (VORKAL_AD_URL, else the maker's page; a "file://"
/// address is read directly), writes its extract and returns when it holds at least one
/// paragraph line. Otherwise shows that the internet or wget could not be reached and ends
/// the program on any key. An earlier download is removed first and never counts.
/// The page must arrive within `bounds`.
void FetchAdvertisementsWithin(Session& session, const AdvertFetchBounds& bounds);
/// FetchAdvertisementsWithin() the usual bounds: 30 seconds and 1 MB.
void FetchAdvertisements(Session& session);

}  // namespace vorkal
