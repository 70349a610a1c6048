#include "app/advert_fetch.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "app/installation.h"
#include "platform/files.h"
#include "platform/processes_posix.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::ScopedEnvironment;
using testing::writeFile;

const std::string kFailure =
    "\n-------------------------------\nCheck your internet connection!\nCheck wget.exe!\n\n"
    "<...> any key to continue and end\n";

std::string fileAddress(const std::string& name) {
  return "file://" + std::filesystem::current_path().string() + "/" + name;
}

TEST(AdvertFetch, ExtractKeepsParagraphLinesAndCountsEachLineOnce) {
  const auto extract = advertExtract({"<html>", "<p>a</p>", "<P>capital</P>", "x <p>b<p>c", ""});
  EXPECT_EQ(extract, (std::vector<std::string>{"---------- oglasi_wget/oglasi_wget.html",
                                               "<p>a</p>", "x <p>b<p>c"}));
  EXPECT_EQ(paragraphCount(extract), 2);
  EXPECT_EQ(paragraphCount({"<P>", "none"}), 1);  // the count itself takes any case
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
  EXPECT_EQ(fixture.transcript().text(), "");
  EXPECT_TRUE(fixture.processes.calls.empty());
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
         std::filesystem::create_directories("oglasi_wget");
         writeFile("oglasi_wget/oglasi_wget.html", "<p>old</p>\n");
         writeFile("oglasi.txt", "---------- old\r\n<p>old</p>\r\n");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FlowFixture fixture;
    c.layOut();
    const ScopedEnvironment address("VORKAL_AD_URL", fileAddress("ads.htm"));
    fixture.start("\r");  // Enter ends it too
    EXPECT_EQ(fixture.run(FetchAdvertisements), 0);
    EXPECT_EQ(fixture.transcript().text(), kFailure);
    EXPECT_EQ(fileText("oglasi.txt"), "---------- oglasi_wget/oglasi_wget.html\r\n");
  }
}

// A one-request HTTP server on the loopback interface, answering with `response`.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::string response) : response_(std::move(response)) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 4);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    thread_.join();
    ::close(socket_);
  }
  int port() const { return port_; }

 private:
  void serve() {
    pollfd waiting{socket_, POLLIN, 0};
    if (::poll(&waiting, 1, 10000) != 1) return;
    const int client = ::accept(socket_, nullptr, nullptr);
    if (client < 0) return;
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const auto got = ::read(client, buffer, sizeof buffer);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    (void)::write(client, response_.data(), response_.size());
    ::close(client);
  }

  std::string response_;
  int socket_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST(AdvertFetch, DownloadsThroughWget) {
  if (!fileExists("/usr/bin/wget") && !fileExists("/bin/wget")) GTEST_SKIP() << "no wget";
  const std::string body = "<html>\n<p>first</p>\n<p>second</p>\n</html>\n";
  FlowFixture fixture;
  PosixProcesses processes;
  testing::ScriptedConsole console("");
  Session s{{}, console, processes, fixture.clock, "www.test"};
  {
    LoopbackServer server("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body);
    const ScopedEnvironment address(
        "VORKAL_AD_URL", "127.0.0.1:" + std::to_string(server.port()) + "/oglasi/oglasi.htm");
    FetchAdvertisements(s);
  }
  EXPECT_EQ(fileText("oglasi_wget/oglasi_wget.html"), body);
  EXPECT_EQ(fileText("oglasi.txt"),
            "---------- oglasi_wget/oglasi_wget.html\r\n<p>first</p>\r\n<p>second</p>\r\n");
}

}  // namespace
}  // namespace vorkal
