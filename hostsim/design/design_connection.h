// GuardedServer: the designer's HTTP server with bounds a slow or hostile client cannot get
// round. It binds its port exclusively (a second designer on the same port is refused
// instead of sharing its connections), serves each connection with per-read and per-write
// timeouts and a deadline for every request's head and body, ends a connection after a few
// idle seconds or kKeepAliveRequests requests, and holds at most kWorkers connections at a
// time (kQueuedConnections more wait; beyond them, connections wait in the kernel's queue).
#pragma once

#include <chrono>
#include <cstddef>

#include <httplib.h>

namespace tqhost {

inline constexpr int kWorkers = 32;
inline constexpr int kQueuedConnections = 64;
inline constexpr int kKeepAliveRequests = 100;
inline constexpr auto kKeepAliveIdle = std::chrono::seconds(5);
inline constexpr auto kReadTimeout = std::chrono::seconds(2);
inline constexpr auto kWriteTimeout = std::chrono::seconds(5);
inline constexpr auto kRequestDeadline = std::chrono::seconds(10);

class GuardedServer : public httplib::Server {
 public:
  // A request (head and body, as sent) is cut off after maxRequestBytes.
  explicit GuardedServer(std::size_t maxRequestBytes);

 private:
  bool process_and_close_socket(socket_t sock) override;
  std::size_t maxRequestBytes_;
};

// Called from a handler: the connection ends after this answer (what is left of a refused
// body is not a next request).
void EndConnectionAfterAnswer();

// Whether something else listens on 127.0.0.1:port (to say why binding failed).
bool PortInUse(int port);

}  // namespace tqhost
