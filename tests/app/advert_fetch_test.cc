/*
 * Checks how the advertisement page is turned into oglasi.txt and what the user sees when no page
 * arrives. Most tests name a local page in VORKAL_AD_URL, run the fetch through the fixture and
 * compare the whole transcript and the extract. A successful fetch returns to its caller, while a
 * failed one shows a screen and ends the program with code 0 after a key. The extract and the wget
 * command are also checked directly.
 */
#include "app/advert_fetch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/installation.h"
#include "platform/files.h"
#include "platform/platform_texts.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::ScopedEnvironment;
using testing::writeFile;

const std::string kFetching = "Fetching the advertisement...\n";
const std::string kFailure =
    "\n-------------------------------\nCheck your internet connection!\nCheck " +
    std::string(platformTexts().fetcherName) +
    "!\n\n"
    "<...> any key to continue and end\n";

std::string fileAddress(const std::string& name) {
  return "file://" + std::filesystem::current_path().string() + "/" + name;
}

// Extraction takes only lines with a lower-case tag, so the capital one is dropped. The last kept
// line has two tags but counts once, and the heading line has none, which makes the count 2.
TEST(AdvertFetch, ExtractKeepsParagraphLinesAndCountsEachLineOnce) {
  const auto extract = advertExtract({"<html>", "<p>a</p>", "<P>capital</P>", "x <p>b<p>c", ""});
  EXPECT_EQ(extract, (std::vector<std::string>{"---------- oglasi_wget/oglasi_wget.html",
                                               "<p>a</p>", "x <p>b<p>c"}));
  EXPECT_EQ(paragraphCount(extract), 2);
  EXPECT_EQ(paragraphCount({"<P>", "none"}), 1);  // the count itself takes any case
  // The "--" ends wget's options, so an address that begins with a dash is still read as an
  // address.
  EXPECT_EQ(advertDownloadCommand("ads.example/oglasi/oglasi.htm"),
            (std::vector<std::string>{"wget", "-nv", "--timeout=15", "--tries=2",
                                      "--output-document=oglasi_wget/oglasi_wget.html", "--",
                                      "ads.example/oglasi/oglasi.htm"}));
}

TEST(AdvertFetch, AFileAddressIsReadDirectly) {
  FlowFixture fixture;
  writeFile("ads.htm",
            "<html>\r\n<p>one</p>\r\n<p>two</p>\r\n<div><p>three</p></div>\r\n</html>\r\n");
  const ScopedEnvironment address("VORKAL_AD_URL", fileAddress("ads.htm"));
  fixture.start("");
  EXPECT_EQ(fixture.run(FetchAdvertisements), FlowFixture::kReturned);
  EXPECT_EQ(fileText("oglasi.txt"),
            "---------- oglasi_wget/oglasi_wget.html\r\n<p>one</p>\r\n<p>two</p>\r\n"
            "<div><p>three</p></div>\r\n");
  EXPECT_EQ(paragraphCount(readLines("oglasi.txt")), 3);
  EXPECT_EQ(fixture.transcript().text(), kFetching);
  // A file address starts no process at all.
  EXPECT_TRUE(fixture.processes.calls.empty());
}

// A browser writes the page's address so: three slashes before a drive, "/" between the
// folders, blanks and letters beyond ASCII in "%XX".
TEST(AdvertFetch, AnAddressWrittenAsABrowserWritesItIsReadDirectly) {
  FlowFixture fixture;
  writeFile("my ads.htm", "<p>one</p>\n");
  std::string folder = std::filesystem::current_path().generic_string();
  // A path that starts with a drive, such as "C:/ads", becomes "/C:/ads", which gives the three
  // slashes after "file:". A path that already starts with a slash stays as it is.
  if (!folder.starts_with("/")) folder.insert(0, "/");
  const ScopedEnvironment address("VORKAL_AD_URL", "file://" + folder + "/my%20ads.htm");
  fixture.start("");
  EXPECT_EQ(fixture.run(FetchAdvertisements), FlowFixture::kReturned);
  EXPECT_EQ(fileText("oglasi.txt"), "---------- oglasi_wget/oglasi_wget.html\r\n<p>one</p>\r\n");
}

TEST(AdvertFetch, NoParagraphLineShowsTheFailureAndAnyKeyEnds) {
  struct Case {
    const char* what;
    std::function<void()> layOut;
  };
  const Case cases[] = {
      {"capital paragraph tags only", [] { writeFile("ads.htm", "<P>one</P>\n<P>two\n"); }},
      {"a missing page", [] {}},
      {"an earlier download is no new one",
       [] {
         // Both the page and the extract of an earlier run are there, but ads.htm is not. If the
         // old page were taken for a new one, the fetch would return instead of ending the
         // program.
         std::filesystem::create_directories("oglasi_wget");
         writeFile("oglasi_wget/oglasi_wget.html", "<p>old</p>\n");
         writeFile("oglasi.txt", "---------- old\r\n<p>old</p>\r\n");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FlowFixture fixture;
    c.layOut();
    // `fileAddress` reads the current directory when it is called, so it has to come after the
    // fixture is set up.
    const ScopedEnvironment address("VORKAL_AD_URL", fileAddress("ads.htm"));
    fixture.start("\r");  // Enter ends it too
    EXPECT_EQ(fixture.run(FetchAdvertisements), 0);
    EXPECT_EQ(fixture.transcript().text(), kFetching + kFailure);
    // The extract is rewritten even on failure: only the heading is left, and the old paragraph of
    // the third case is gone.
    EXPECT_EQ(fileText("oglasi.txt"), "---------- oglasi_wget/oglasi_wget.html\r\n");
  }
}

TEST(AdvertFetch, APageLargerThanTheLimitCountsAsNotArrived) {
  FlowFixture fixture;
  writeFile("ads.htm", "<p>one</p>\n" + std::string(100, 'x') + "\n");
  const ScopedEnvironment address("VORKAL_AD_URL", fileAddress("ads.htm"));
  fixture.start("x");
  // The page has 11 + 100 + 1 = 112 bytes. A limit of 100 rejects it, and the second run shows
  // that a page of exactly the limit, 112, is still accepted.
  EXPECT_EQ(fixture.run([](Session& s) { FetchAdvertisementsWithin(s, {30'000, 100}); }), 0);
  EXPECT_EQ(fixture.transcript().text(), kFetching + kFailure);
  fixture.start("");
  EXPECT_EQ(fixture.run([](Session& s) {
    FetchAdvertisementsWithin(s, {30'000, 112});
  }),
            FlowFixture::kReturned);
}

TEST(AdvertFetch, WithoutAnAddressSetTheFailureTellsHowToWorkOffline) {
  FlowFixture fixture;
  // Removes the variable for this test, so a value set in the tester's own environment cannot
  // change the result.
  const ScopedEnvironment unset("VORKAL_AD_URL", std::nullopt);
  fixture.start("x");
  EXPECT_EQ(fixture.run(FetchAdvertisements), 0);  // the fake wget fetches nothing
  EXPECT_EQ(fixture.transcript().text(),
            kFetching +
                "\n-------------------------------\nCheck your internet connection!\n"
                "Check " +
                platformTexts().fetcherName +
                "!\nSet VORKAL_AD_URL to a local page to work offline.\n\n"
                "<...> any key to continue and end\n");
  // Without an address the fetch still tries wget, exactly once.
  ASSERT_EQ(fixture.processes.calls.size(), 1u);
  EXPECT_TRUE(fixture.processes.calls[0].starts_with("wget "));
}

}  // namespace
}  // namespace vorkal
