/*
 * Runs the advertisement fetch with real files and, in several tests, a real wget, and checks what
 * ends up on the disk. A small loopback server plays the web site: a test starts it, puts its port
 * into VORKAL_AD_URL, runs the fetch and lets both go out of scope before it reads the files.
 * Other tests put a link, a FIFO, a device or a directory in the way and check that the fetch
 * neither writes through it nor waits on it. Tests that need wget skip themselves when it is in
 * neither of two usual places.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/advert_fetch.h"
#include "app/installation.h"
#include "platform/files.h"
#include "platform/processes_posix.h"
#include "support/flow_fixture.h"
#include "support/program_end_of.h"
#include "support/scripted_console.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::ScopedEnvironment;
using testing::writeFile;

// A one-request HTTP server on the loopback interface, answering with `response`; with a
// `trickle`, the response's bytes after `header` go out one at a time, that long apart,
// until the client goes away.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::string response, std::chrono::milliseconds trickle = {},
                          std::size_t header = 0)
      : response_(std::move(response)), trickle_(trickle), header_(header) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 4);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    // The address was bound with port 0, so the system picked a free port, and getsockname wrote
    // the chosen one back. Tests running side by side therefore do not compete for a fixed port.
    port_ = ntohs(address.sin_port);
    // Started last because `serve` uses the socket at once. The socket already listens, so a
    // client that connects before the thread reaches accept waits in the queue instead of being
    // refused.
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    // The join comes before the close because `serve` may still be using the socket. It also means
    // that leaving a test's inner block waits until the answer has been sent or given up.
    thread_.join();
    ::close(socket_);
  }
  int port() const { return port_; }

 private:
  void serve() {
    pollfd waiting{socket_, POLLIN, 0};
    // The limit of ten seconds keeps the destructor's join from waiting forever when no client
    // ever connects.
    if (::poll(&waiting, 1, 10000) != 1) return;
    const int client = ::accept(socket_, nullptr, nullptr);
    if (client < 0) return;
    std::string request;
    char buffer[1024];
    // The blank line that ends the request may be split over two reads, so the search runs over
    // everything gathered so far and not just over the last piece.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const auto got = ::read(client, buffer, sizeof buffer);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    if (trickle_.count() == 0) {
      (void)::send(client, response_.data(), response_.size(), MSG_NOSIGNAL);
    } else {
      (void)::send(client, response_.data(), header_, MSG_NOSIGNAL);
      for (std::size_t at = header_; at < response_.size(); ++at) {
        std::this_thread::sleep_for(trickle_);
        // A client that has gone away makes send fail, which ends the loop. Without MSG_NOSIGNAL
        // the broken connection would raise SIGPIPE and end the whole test program.
        if (::send(client, &response_[at], 1, MSG_NOSIGNAL) != 1) break;
      }
    }
    ::close(client);
  }

  std::string response_;
  std::chrono::milliseconds trickle_;
  std::size_t header_;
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
    // Declared after the server because it needs the port, so the variable is restored before the
    // server is joined.
    const ScopedEnvironment address(
        "VORKAL_AD_URL", "127.0.0.1:" + std::to_string(server.port()) + "/oglasi/oglasi.htm");
    FetchAdvertisements(s);
  }
  EXPECT_EQ(fileText("oglasi_wget/oglasi_wget.html"), body);
  // The page has bare line feeds, but the extract ends its lines with "\r\n". The two html lines
  // hold no paragraph tag and are left out.
  EXPECT_EQ(fileText("oglasi.txt"),
            "---------- oglasi_wget/oglasi_wget.html\r\n<p>first</p>\r\n<p>second</p>\r\n");
}

TEST(AdvertFetch, ASlowOrHugePageIsCutOffAndCountsAsNotArrived) {
  if (!fileExists("/usr/bin/wget") && !fileExists("/bin/wget")) GTEST_SKIP() << "no wget";
  // No Content-Length is given, so the client cannot tell the size beforehand; the page ends when
  // the connection closes.
  const std::string header = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";
  struct Case {
    const char* what;
    std::string body;
    std::chrono::milliseconds trickle;
  };
  // Each case breaks one of the two limits passed below. The slow body has 26 bytes, 300 ms apart,
  // which takes about 7.8 seconds against the limit of 1000. The big one has 11 + 50,000 + 1 =
  // 50,012 bytes against the limit of 10,000, and its zero trickle sends it in one go.
  const Case cases[] = {
      {"a byte every 300 ms", "<p>slow</p>\n<p>slower</p>\n", std::chrono::milliseconds(300)},
      {"larger than the limit", "<p>big</p>\n" + std::string(50'000, 'x') + "\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FlowFixture fixture;
    PosixProcesses processes;
    testing::ScriptedConsole console("x");
    Session s{{}, console, processes, fixture.clock, "www.test"};
    const auto started = std::chrono::steady_clock::now();
    {
      LoopbackServer server(header + c.body, c.trickle, header.size());
      const ScopedEnvironment address(
          "VORKAL_AD_URL", "127.0.0.1:" + std::to_string(server.port()) + "/oglasi/oglasi.htm");
      // The failure screen ends the program instead of returning, so the end is caught here and
      // its exit code checked.
      const auto end = testing::programEndOf([&] { FetchAdvertisementsWithin(s, {1000, 10'000}); });
      ASSERT_TRUE(end);
      EXPECT_EQ(end->exitCode, 0);
    }
    // Measured after the inner block, so it includes the server's thread noticing that the client
    // has gone.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_TRUE(
        testing::Transcript(console.transcript()).contains("Check your internet connection!"));
    // wget's own lines went to its log, not to the screen.
    EXPECT_FALSE(testing::Transcript(console.transcript()).contains("127.0.0.1"));
    EXPECT_TRUE(fileExists(kAdvertLog));
  }
}

// Regression: a link left in the page's place, leading nowhere, had wget write the page
// outside the directory.
TEST(AdvertFetch, ALinkInThePagesPlaceIsRemovedNotWrittenThrough) {
  if (!fileExists("/usr/bin/wget") && !fileExists("/bin/wget")) GTEST_SKIP() << "no wget";
  const std::string body = "<p>ad</p>\n";
  FlowFixture fixture;
  std::filesystem::create_directories("oglasi_wget");
  // The target is absolute because a relative one would be resolved from the link's own directory,
  // oglasi_wget, and the check below would look in the wrong place.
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
  // symlink_status does not follow links, so even a dangling link under this name would count as
  // existing.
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
  // Anything written through the linked directory would show up here.
  EXPECT_TRUE(listFiles("elsewhere").empty());
}

// A file address naming a FIFO, a device or a directory: only a plain file is read, so the
// start never waits on one; it counts as a page that did not arrive.
TEST(AdvertFetch, AFileAddressOfAFifoOrADeviceDoesNotHang) {
  // Each name would trouble a plain read in its own way: opening a FIFO blocks while it has no
  // writer, /dev/zero never reaches an end, and a directory can be opened but not read as a file.
  for (const char* name : {"fifo.htm", "/dev/zero", "dir.htm"}) {
    SCOPED_TRACE(name);
    FlowFixture fixture;
    ASSERT_EQ(::mkfifo("fifo.htm", 0644), 0);
    std::filesystem::create_directories("dir.htm");
    const std::string path = name[0] == '/' ? name : currentDirectory() + "/" + name;
    const ScopedEnvironment address("VORKAL_AD_URL", "file://" + path);
    fixture.start("k");
    EXPECT_EQ(fixture.run(FetchAdvertisements), 0);  // the failure screen ends the program
    EXPECT_TRUE(fixture.transcript().contains("Check your internet connection!"));
  }
}

// A link left as wget's log, leading nowhere: the log is written in its place, not there.
TEST(AdvertFetch, ALinkInTheLogsPlaceIsRemovedNotWrittenThrough) {
  if (!fileExists("/usr/bin/wget") && !fileExists("/bin/wget")) GTEST_SKIP() << "no wget";
  FlowFixture fixture;
  std::filesystem::create_directories("oglasi_wget");
  std::filesystem::create_symlink(std::filesystem::absolute("outside.log"),
                                  "oglasi_wget/oglasi_wget.log");
  PosixProcesses processes;
  testing::ScriptedConsole console("k");
  Session s{{}, console, processes, fixture.clock, "www.test"};
  // Nothing is expected to listen on port 1, so the connection fails and wget has an error to log,
  // which the last check relies on.
  const ScopedEnvironment address("VORKAL_AD_URL", "127.0.0.1:1/none.htm");
  // How the program ends does not matter to this test, only what is left on the disk.
  testing::programEndOf([&] { FetchAdvertisementsWithin(s, {5000, 1000}); });
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("outside.log")));
  EXPECT_FALSE(isSymbolicLink("oglasi_wget/oglasi_wget.log"));
  EXPECT_FALSE(fileText("oglasi_wget/oglasi_wget.log").empty());
}

}  // namespace
}  // namespace vorkal
