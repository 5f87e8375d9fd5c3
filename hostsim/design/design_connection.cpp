#include "design_connection.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tqhost {
namespace {

using Clock = std::chrono::steady_clock;

// Handlers run on their connection's thread.
thread_local bool endConnection = false;

// Waits for the socket to become readable or writable; false on timeout or failure.
bool Await(int sock, short events, Clock::duration timeout) {
  pollfd fd{sock, events, 0};
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
  int ready;
  do {
    ready = ::poll(&fd, 1, static_cast<int>(std::max<long long>(ms, 0)));
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

void Describe(const sockaddr_in& address, std::string& ip, int& port) {
  char text[INET_ADDRSTRLEN] = "";
  ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  ip = text;
  port = ntohs(address.sin_port);
}

// A connection's stream: every read waits at most kReadTimeout and never past the
// request's deadline, so a client that trickles its head a byte at a time is cut off.
class GuardedStream : public httplib::Stream {
 public:
  GuardedStream(int sock, std::size_t maxBytes) : sock_(sock), maxBytes_(maxBytes) {}
  // Waits for the next request of the connection; false when it stays idle too long or
  // stopping() turns true meanwhile (looked at every 100 ms, so a stop is not held up).
  template <typename Stopping>
  bool awaitRequest(Stopping stopping) {
    const auto idleEnd = Clock::now() + kKeepAliveIdle;
    while (begin_ == end_ && !Await(sock_, POLLIN, std::chrono::milliseconds(100)))
      if (stopping() || Clock::now() >= idleEnd) return false;
    deadline_ = Clock::now() + kRequestDeadline;
    bytes_ = 0;
    return true;
  }

  bool is_readable() const override {
    return begin_ < end_ ||
           Await(sock_, POLLIN, std::min<Clock::duration>(kReadTimeout, deadline_ - Clock::now()));
  }
  bool is_writable() const override { return Await(sock_, POLLOUT, kWriteTimeout); }

  ssize_t read(char* ptr, size_t size) override {
    if (begin_ == end_) {
      if (bytes_ >= maxBytes_ || !is_readable()) return -1;
      ssize_t got;
      do {
        got = ::recv(sock_, buffer_, sizeof buffer_, 0);
      } while (got < 0 && errno == EINTR);
      if (got <= 0) return got;
      begin_ = 0;
      end_ = static_cast<size_t>(got);
      bytes_ += end_;
    }
    const size_t n = std::min(size, end_ - begin_);
    std::copy(buffer_ + begin_, buffer_ + begin_ + n, ptr);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t sent;
    do {
      sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      Describe(address, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      Describe(address, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  int sock_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;  // read for the current request
  Clock::time_point deadline_ = Clock::now();
  char buffer_[4096];
  size_t begin_ = 0, end_ = 0;
};

// kWorkers threads; enqueue waits while kQueuedConnections wait already, which holds the
// accepting thread back.
class BoundedPool : public httplib::TaskQueue {
 public:
  BoundedPool() {
    for (int i = 0; i < kWorkers; ++i) threads_.emplace_back([this] { work(); });
  }
  void enqueue(std::function<void()> job) override {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return jobs_.size() < kQueuedConnections; });
    jobs_.push_back(std::move(job));
    ready_.notify_one();
  }
  void shutdown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      room_.notify_one();
      job();
    }
  }

  std::vector<std::thread> threads_;
  std::deque<std::function<void()>> jobs_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  bool stopping_ = false;
};

}  // namespace

void EndConnectionAfterAnswer() {
  endConnection = true;
}

GuardedServer::GuardedServer(std::size_t maxRequestBytes) : maxRequestBytes_(maxRequestBytes) {
  // SO_REUSEADDR only: a designer restarted at once may take its port back from connections
  // still closing, but no second one can listen there (SO_REUSEPORT, cpp-httplib's
  // default, would let it share the connections).
  set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  new_task_queue = [] { return new BoundedPool; };
  // After a request that could not be read, what follows on the connection may be anything.
  set_logger([](const httplib::Request&, const httplib::Response& res) {
    if (res.status == 400 || res.status == 413 || res.status == 414) endConnection = true;
  });
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  GuardedStream stream(sock, maxRequestBytes_);
  bool served = false;
  for (int count = kKeepAliveRequests; count > 0; --count) {
    if (!stream.awaitRequest([this] { return svr_sock_ == INVALID_SOCKET; })) break;
    bool closed = false;
    endConnection = false;
    served = process_request(stream, count == 1, closed, nullptr);
    if (!served || closed || endConnection) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return served;
}

bool PortInUse(int port) {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return false;
  int yes = 1;
  ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool taken = ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
                     errno == EADDRINUSE;
  ::close(probe);
  return taken;
}

}  // namespace tqhost
