#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "app/advert_fetch.h"
#include "app/installation.h"
#include "platform/files.h"
#include "platform/processes_posix.h"
#include "support/flow_fixture.h"
#include "support/scripted_console.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::ScopedEnvironment;
using testing::writeFile;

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

// Regression: a link left in the page's place, leading nowhere, had wget write the page
// outside the directory.
TEST(AdvertFetch, ALinkInThePagesPlaceIsRemovedNotWrittenThrough) {
  if (!fileExists("/usr/bin/wget") && !fileExists("/bin/wget")) GTEST_SKIP() << "no wget";
  const std::string body = "<p>ad</p>\n";
  FlowFixture fixture;
  std::filesystem::create_directories("oglasi_wget");
  std::filesystem::create_symlink(std::filesystem::absolute("outside.html"),
                                  "oglasi_wget/oglasi_wget.html");
  PosixProcesses processes;
  testing::ScriptedConsole console("");
  Session s{{}, console, processes, fixture.clock, "www.test"};
  {
    LoopbackServer server("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body);
    const ScopedEnvironment address("VORKAL_AD_URL",
                                    "127.0.0.1:" + std::to_string(server.port()) + "/a.htm");
    FetchAdvertisements(s);
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("outside.html")));
  EXPECT_FALSE(isSymbolicLink("oglasi_wget/oglasi_wget.html"));
  EXPECT_EQ(fileText("oglasi_wget/oglasi_wget.html"), body);
}

TEST(AdvertFetch, ADownloadDirectoryThatIsALinkIsRefused) {
  FlowFixture fixture;
  writeFile("ads.htm", "<p>ad</p>\n");
  std::filesystem::create_directories("elsewhere");
  std::filesystem::create_directory_symlink(std::filesystem::absolute("elsewhere"), "oglasi_wget");
  const ScopedEnvironment address("VORKAL_AD_URL", "file://" + currentDirectory() + "/ads.htm");
  fixture.start("k");
  EXPECT_EQ(fixture.run(FetchAdvertisements), 0);  // the failure screen ends the program
  EXPECT_TRUE(listFiles("elsewhere").empty());
}

}  // namespace
}  // namespace vorkal
