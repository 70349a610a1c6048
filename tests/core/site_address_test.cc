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

}  // namespace
}  // namespace vorkal
