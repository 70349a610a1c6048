/*
 * Checks how a site address is taken from the name the program was started by, and how a file
 * address becomes a local path. Both are pure functions from string to string, tested by tables.
 */
#include "core/site_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorkal {
namespace {

TEST(SiteAddress, ComesFromTheProgramName) {
  const struct {
    const char* invocationName;
    std::optional<std::string> want;
  } cases[] = {
      {"C:\\Apps\\WWW.Shop.exe", "www.shop"},
      {"www.www.shop.exe", "www.shop"},
      {"D:\\www.tools\\planner.exe", "www.tools\\planner"},
      {"www.shop", "www.shop"},  // no extension on Linux: nothing is cut off
      {"./www.shop", "www.shop"},
      {"/opt/x/www.shop", "www.shop"},
      {"/opt/www.a/www.b", "www.b"},
      {"http.www.shop.exe", "www.shop"},
      {"www.shop.http.x.exe", "www.shop.http.x"},
      {"https.shop.exe", "https://shop"},
      {"http.shop", "http://shop"},
      {"/home/u/http.a/http.b.EXE", "http://b"},
      {"https.http.shop", "http://shop"},
      {"WWW.SHOP.EXE", "www.shop"},
      {"www.shop.exe.bak", "www.shop.exe.bak"},
      {"www.", "www."},
      {"vorkal_free_01_007", std::nullopt},
      {"vorkal_free_01_007.exe", std::nullopt},
      {"/srv/wwwshop/httpsite", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.invocationName);
    EXPECT_EQ(siteAddressOf(c.invocationName), c.want);
  }
}

// Percent codes are decoded byte by byte, and incomplete or wrong ones stay as typed.
TEST(SiteAddress, AFileAddressNamesALocalPath) {
  const struct {
    const char* address;
    // Tells whether paths have drive letters. If so, the slash before "Z:" goes, but only when a
    // single letter is followed by the colon and then a slash or the end: "/Zz:/x.htm" and
    // "/Z:x.htm" keep theirs.
    bool drives;
    const char* want;
  } cases[] = {
      {"file:///usr/share/doc/oglasi.htm", false, "/usr/share/doc/oglasi.htm"},
      {"file:///Z:/dir/x.htm", true, "Z:/dir/x.htm"},
      {"FILE:///c|/dir/x.htm", true, "c:/dir/x.htm"},
      {"file:///Z:\\dir\\x.htm", true, "Z:\\dir\\x.htm"},
      {"file:///Z:", true, "Z:"},
      {"file://localhost/Z:/dir/x.htm", true, "Z:/dir/x.htm"},
      {"file://localhost/srv/x.htm", false, "/srv/x.htm"},
      // A directory named "Z:" where paths have no drives.
      {"file:///Z:/dir/x.htm", false, "/Z:/dir/x.htm"},
      {"file:///Zz:/x.htm", true, "/Zz:/x.htm"},
      {"file:///Z:x.htm", true, "/Z:x.htm"},
      // Written without the third slash, as a path is pasted after the scheme.
      {"file://C:\\Users\\a\\x.htm", true, "C:\\Users\\a\\x.htm"},
      {"file://oglasi.htm", false, "oglasi.htm"},
      {"file:///Z:/My%20Notes/%C4%8Daj.htm", true,
       "Z:/My Notes/\xC4\x8D"
       "aj.htm"},
      {"file:///tmp/100%/a%2", false, "/tmp/100%/a%2"},
      {"file:///tmp/a%zz", false, "/tmp/a%zz"},
      {"file://", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_TRUE(isFileAddress(c.address));
    EXPECT_EQ(fileAddressPath(c.address, c.drives), c.want);
  }
  // The scheme must stand at the very start and be followed by a colon and two slashes.
  for (const char* other : {"http://file:///x", "file:/x", "files://x", ""}) {
    EXPECT_FALSE(isFileAddress(other)) << other;
  }
}

}  // namespace
}  // namespace vorkal
