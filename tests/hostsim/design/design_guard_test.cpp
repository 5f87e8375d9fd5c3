// The designer's server against clients that are not its page, over real sockets: a second
// server on its port, clients that trickle their requests, bodies past the bound however they
// are framed, racing saves of one new name, and error answers the library makes itself.
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "design_connection.h"
#include "design_server.h"
#include "modeler_host.h"
#include "run_program.h"
#include "temp_folder.h"

namespace tqhost {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Drives a running DesignServer through raw loopback sockets and an httplib client, to check that
// its limits on connections, request bodies and saves hold. The fixture serves on a second thread
// and keeps the Host and token lines that a handwritten request needs. A test connects, sends such
// a request, collects the answer until it is whole, and splits it into status and JSON. Teardown
// stops the server before joining the serving thread, because serve runs there until it is told to
// stop.
int Connect(int port) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return sock;
}

// MSG_NOSIGNAL makes a write to a closed connection fail instead of raising SIGPIPE, which would
// end the test program. A partial write also counts as a failure.
bool Send(int sock, const std::string& bytes) {
  return ::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

// Whether text holds a whole answer (its head and Content-Length bytes of body).
bool Whole(const std::string& text) {
  const std::size_t end = text.find("\r\n\r\n");
  // The field counts only inside the head; 16 is the length of "Content-Length: ". With the blank
  // line at offset 60 and a length of 20, the answer is whole from 60 + 4 + 20 = 84 bytes. An
  // answer without the field is never whole, so Receive then waits for the close or the deadline.
  const std::size_t field = text.find("Content-Length: ");
  if (end == std::string::npos || field == std::string::npos || field > end) return false;
  return text.size() >= end + 4 + std::stoul(text.substr(field + 16));
}

// What the server answers, until the answer is whole, the server closes the connection or
// the time is up.
std::string Receive(int sock, std::chrono::seconds within) {
  std::string text;
  const auto end = Clock::now() + within;
  char buffer[4096];
  while (Clock::now() < end) {
    pollfd fd{sock, POLLIN, 0};
    // Waiting in slices of 100 ms lets the loop look at its deadline even when nothing arrives.
    if (::poll(&fd, 1, 100) <= 0) continue;
    const ssize_t got = ::recv(sock, buffer, sizeof buffer, 0);
    // Zero is an orderly close and a negative result an error such as a reset; either way the
    // caller gets what had arrived, possibly nothing.
    if (got <= 0) break;
    text.append(buffer, std::size_t(got));
    if (Whole(text)) break;
  }
  return text;
}

// The status and JSON body of a raw answer.
std::pair<int, json> Parse(const std::string& answer) {
  const std::size_t space = answer.find(' ');
  const std::size_t body = answer.find("\r\n\r\n");
  // An empty or cut-off answer becomes status 0, which matches no status a test expects.
  if (space == std::string::npos || body == std::string::npos) return {0, nullptr};
  // "HTTP/1.1 413 ..." gives 413. Parsing runs with exceptions off, so a body that is not JSON,
  // such as the page itself, gives a discarded value and is_object() is then false.
  return {std::stoi(answer.substr(space + 1, 3)),
          json::parse(answer.substr(body + 4), nullptr, false)};
}

class DesignGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    workdir_ = tqtest::MakeTempFolder("tq-design-guard-");
    ASSERT_FALSE(workdir_.empty());
    server_ = start(0, error_);
    ASSERT_TRUE(server_) << error_;
    // serve blocks, so it gets its own thread. The lambda uses the fixture's server_, which must
    // therefore outlive the thread.
    serving_ = std::thread([this] { server_->serve(); });
    port_ = server_->port();
    // The lines end without the blank line that closes a head, so that each request can add fields
    // of its own first.
    head_ = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n" + kTokenHeader + ": " +
            server_->token() + "\r\n";
  }
  void TearDown() override {
    // The checks matter when SetUp stopped early and there is no server or thread, and when a test
    // has already stopped the server and joined the thread itself.
    if (server_) server_->stop();
    if (serving_.joinable()) serving_.join();
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(workdir_, ignored);
  }
  std::unique_ptr<DesignServer> start(int port, std::string& error) {
    // The runner's ownership passes to the server. On a null result, error holds the reason.
    auto runner = DesignRunner::Start(ModelerModulePath(), error);
    if (!runner) return nullptr;
    return DesignServer::Start(std::move(runner), workdir_, port, DefaultDesignRecipe(), "", error);
  }
  httplib::Headers token() const { return {{kTokenHeader, server_->token()}}; }

  std::string workdir_, error_, head_;
  std::unique_ptr<DesignServer> server_;
  std::thread serving_;
  int port_ = 0;
};

TEST_F(DesignGuardTest, ASecondServerOnThePortIsRefused) {
  std::string error;
  EXPECT_FALSE(start(port_, error));
  EXPECT_EQ(error, "127.0.0.1:" + std::to_string(port_) + " is in use");
  // The same port again, this time from the program itself, which must report the reason and exit
  // with 1.
  const tqtest::ProgramRun run = tqtest::RunProgram(
      TQ_THUNDERQUILL, {"design", "--no-browser", "--port", std::to_string(port_)}, workdir_);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("127.0.0.1:" + std::to_string(port_) + " is in use"), std::string::npos)
      << run.output;
  // Every request still reaches the one server, with its token.
  httplib::Client client("127.0.0.1", port_);
  // Were two listeners sharing the port, the kernel could hand some connections to the other one,
  // where this token would not fit. Twenty requests give that a chance to show.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(client.Get("/api/files", token())->status, 200);
}

// Clients that send a byte of their head every second hold a connection each, but neither
// keep the page from loading nor hold theirs past the request deadline.
TEST_F(DesignGuardTest, SlowClientsNeitherStarveThePageNorHoldTheirConnections) {
  std::vector<int> slow;
  for (int i = 0; i < 16; ++i) slow.push_back(Connect(port_));
  std::atomic<bool> trickling{true};
  std::atomic<int> open{16};
  const auto started = Clock::now();
  std::thread trickle([&] {
    // This text has no blank line, and the sender starts over at its end, so the server never sees
    // a finished head however long the trickle lasts.
    const std::string head = "GET / HTTP/1.1\r\n" + head_;
    std::vector<bool> alive(slow.size(), true);
    for (std::size_t byte = 0; trickling && open > 0; ++byte) {
      for (std::size_t i = 0; i < slow.size(); ++i)
        if (alive[i] && !Send(slow[i], head.substr(byte % head.size(), 1))) {
          // A failed send is how this thread learns that the server has dropped the connection; it
          // then leaves that socket alone.
          alive[i] = false;
          --open;
        }
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  });
  // Gives the slow connections time to reach the server and send their first byte before the page
  // is asked for.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  httplib::Client page("127.0.0.1", port_);
  // A load that has to wait for a slow client to be cut off fails here after two seconds.
  page.set_read_timeout(2, 0);
  for (int load = 0; load < 5; ++load) {
    const auto res = page.Get("/");
    ASSERT_TRUE(res) << "page load " << load << " timed out";
    EXPECT_EQ(res->status, 200);
  }
  for (int sock : slow) {
    const std::string answer = Receive(sock, kRequestDeadline + std::chrono::seconds(5));
    // Receive began later than started, so a connection the server left open would use up its
    // whole wait and push the time past this bound.
    EXPECT_LT(Clock::now() - started, kRequestDeadline + std::chrono::seconds(5));
    EXPECT_EQ(answer, "") << "a trickled head is cut off, not answered";
  }
  trickling = false;
  // The thread must be finished before the sockets are closed, or it could write to a descriptor
  // that is no longer its own.
  trickle.join();
  for (int sock : slow) ::close(sock);
}

TEST_F(DesignGuardTest, AnIdleConnectionDoesNotHoldUpAStop) {
  const int sock = Connect(port_);
  Send(sock, "GET / HTTP/1.1\r\n" + head_ + "\r\n");
  EXPECT_EQ(Parse(Receive(sock, std::chrono::seconds(3))).first, 200);
  const auto stopping = Clock::now();
  server_->stop();
  // The join is timed as well as the stop: serve has to return although the client still holds its
  // end open. TearDown then finds nothing left to join.
  serving_.join();
  EXPECT_LT(Clock::now() - stopping, std::chrono::seconds(1)) << "the connection is kept alive";
  ::close(sock);
}

// Builds a chunked body of spaces from whole 64 KiB chunks, so the size is rounded up: 100000
// bytes asked for become two chunks, 131072 bytes. The size line is hexadecimal, and a chunk of
// size 0 ends the body.
std::string Chunked(std::size_t bytes) {
  const std::string chunk(64 << 10, ' ');
  char size[16];
  std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
  std::string body;
  for (std::size_t sent = 0; sent < bytes; sent += chunk.size()) body += size + chunk + "\r\n";
  return body + "0\r\n\r\n";
}

std::string Gzipped(const std::string& text) {
  z_stream z{};
  // Window bits of 31 are 15 for the largest window plus 16, which makes zlib write a gzip header
  // and trailer.
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound needs the initialised stream. A buffer of that size lets a single deflate call
  // with Z_FINISH reach the end.
  std::string out(deflateBound(&z, text.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST_F(DesignGuardTest, EveryBodyIsBoundedHoweverItIsFramed) {
  // Spaces compress to very little, so the declared length stays small while the inflated body is
  // one byte over the bound.
  const std::string inflated = Gzipped(std::string(kMaxRequestBytes + 1, ' '));
  struct Case {
    const char* what;
    std::string request;
  };
  const Case cases[] = {
      {"chunked", "POST /api/bolt HTTP/1.1\r\n" + head_ + "Transfer-Encoding: chunked\r\n\r\n" +
                      Chunked(kMaxRequestBytes + (1 << 20))},
      {"compressed", "POST /api/bolt HTTP/1.1\r\n" + head_ + "Content-Encoding: gzip\r\n" +
                         "Content-Length: " + std::to_string(inflated.size()) + "\r\n\r\n" +
                         inflated},
      {"without a length", "POST /api/save HTTP/1.1\r\n" + head_ + "Connection: close\r\n\r\n" +
                               std::string(kMaxRequestBytes + 1, ' ')},
      {"chunked to a route that takes none", "PUT /elsewhere HTTP/1.1\r\n" + head_ +
                                                 "Transfer-Encoding: chunked\r\n\r\n" +
                                                 Chunked(kMaxRequestBytes + (1 << 20))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int sock = Connect(port_);
    // The server may answer and stop reading before the whole body is sent. Sending from this
    // thread could then block on a full socket, with nobody left to receive the answer.
    std::thread sender([&] { Send(sock, c.request); });
    const auto [status, body] = Parse(Receive(sock, std::chrono::seconds(10)));
    ::shutdown(sock, SHUT_RDWR);
    // The shutdown releases a send that is still blocked, so this join ends; the descriptor is
    // closed only after the sender is done with it.
    sender.join();
    ::close(sock);
    EXPECT_EQ(status, 413);
    EXPECT_TRUE(body.is_object() && body["error"].is_string()) << body;
  }
  // Chunks within the bound are read whole.
  const json recipe = {{"recipe", {{"points", {{0, 0, 0}, {0, 10, 0}}}}}};
  httplib::Client client("127.0.0.1", port_);
  const std::string text = recipe.dump();
  const auto res = client.Post(
      "/api/bolt", token(), text.size(),
      [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        // One byte is written for each call, and the client asks again from the next offset until
        // text.size() bytes have gone.
        sink.write(text.data() + offset, 1);
        return true;
      },
      "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << res->body;
}

TEST_F(DesignGuardTest, OfRacingSavesOfANewNameExactlyOneWins) {
  constexpr int kSavers = 12;
  std::vector<int> statuses(kSavers);
  std::vector<std::thread> savers;
  // Holds the savers back until all the threads exist, so that their requests fall close together.
  std::atomic<bool> go{false};
  for (int i = 0; i < kSavers; ++i)
    savers.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", port_);
      // The seed marks whose recipe this is: saver 4 sends BoltSeed 5.
      const json body = {{"name", "race.tqo"},
                         {"overwrite", false},
                         {"recipe", {{"points", {{0, 0, 0}, {0, 10, 0}}}, {"BoltSeed", i + 1}}}};
      while (!go) std::this_thread::yield();
      // A burst past the kernel's accept queue may lose a connection: that one tries again.
      auto res = client.Post("/api/save", token(), body.dump(), "application/json");
      if (!res) res = client.Post("/api/save", token(), body.dump(), "application/json");
      // A transport error is kept as a negative number, so it cannot pass for an HTTP status. Each
      // thread writes only its own element, so no lock is needed.
      statuses[i] = res ? res->status : -int(res.error());
    });
  go = true;
  for (std::thread& t : savers) t.join();
  int won = -1, refused = 0;
  for (int i = 0; i < kSavers; ++i) {
    if (statuses[i] == 200) {
      EXPECT_EQ(won, -1) << "two saves of one new name succeeded";
      won = i;
    }
    refused += statuses[i] == 409;
    EXPECT_TRUE(statuses[i] == 200 || statuses[i] == 409) << statuses[i];
  }
  ASSERT_NE(won, -1);
  EXPECT_EQ(refused, kSavers - 1);
  httplib::Client client("127.0.0.1", port_);
  const auto opened =
      client.Post("/api/open", token(), R"({"name":"race.tqo"})", "application/json");
  ASSERT_TRUE(opened);
  // Comparing the stored seed with the winner's shows that no refused save replaced the contents
  // afterwards.
  EXPECT_EQ(json::parse(opened->body)["recipe"]["BoltSeed"], won + 1) << "the winner's recipe";
  for (const auto& entry : std::filesystem::directory_iterator(workdir_))
    EXPECT_EQ(entry.path().filename(), "race.tqo") << "a draft was left behind";
}

TEST_F(DesignGuardTest, EveryErrorAnswerIsJsonWithAReason) {
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  // The first case sends a head and no body, so the refusal has to rest on the declared length
  // alone.
  const Case cases[] = {
      {"a body over the bound by its length",
       "POST /api/bolt HTTP/1.1\r\n" + head_ + "Content-Length: 9000000\r\n\r\n", 413},
      {"an unknown route", "POST /api/nothing HTTP/1.1\r\n" + head_ + "Content-Length: 2\r\n\r\n{}",
       404},
      {"an unknown method", "BREW /api/bolt HTTP/1.1\r\n" + head_ + "\r\n", 400},
      {"an address too long", "GET /" + std::string(10000, 'a') + " HTTP/1.1\r\n" + head_ + "\r\n",
       414},
      {"a missing token",
       "GET /api/files HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n\r\n", 401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int sock = Connect(port_);
    Send(sock, c.request);
    const std::string answer = Receive(sock, std::chrono::seconds(3));
    const auto [status, body] = Parse(answer);
    ::close(sock);
    EXPECT_EQ(status, c.status);
    // Stops here for anything but an object, since looking up a key in another kind of value would
    // throw.
    ASSERT_TRUE(body.is_object()) << answer;
    EXPECT_TRUE(body["error"].is_string() && !body["error"].get<std::string>().empty()) << body;
  }
}

}  // namespace
}  // namespace tqhost
