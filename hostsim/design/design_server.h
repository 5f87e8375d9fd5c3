// DesignServer: the designer's HTTP interface (docs/design.md) over one DesignRunner. It
// listens on 127.0.0.1 only and answers a request only when its Host header names that
// address (or localhost) with the server's port, which keeps pages of other sites out even
// when their names resolve here; every /api/ call must carry the token of the printed
// address in the X-Thunderquill-Token header. Request bodies are bounded by kMaxRequestBytes
// however they are framed, and every error answer is a JSON object with its reason.
//
// The module runs one request at a time. Each bolt request names its page and a sequence
// number; a request that a later one of the same page has overtaken is answered 409 without
// running, and its answer is dropped if the later one came while it ran.
//
// The recipe a page starts from is the default recipe below or the one given at start.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "design_runner.h"
#include "design_scene.h"

namespace httplib {
class ContentReader;
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tqhost {

inline constexpr std::size_t kMaxRequestBytes = 8u << 20;
inline constexpr const char* kTokenHeader = "X-Thunderquill-Token";

// Two points ten units apart, a few branches, positive seeds.
DesignRecipe DefaultDesignRecipe();

class DesignServer {
 public:
  // Binds 127.0.0.1:port (0: a free port). Null with a message when it cannot. workdir is
  // where recipes are saved and opened; it must be an absolute path.
  // first is the recipe the page starts from, named firstName ("" when it is new).
  static std::unique_ptr<DesignServer> Start(std::unique_ptr<DesignRunner> runner,
                                             const std::string& workdir, int port,
                                             const DesignRecipe& first,
                                             const std::string& firstName, std::string& error);
  ~DesignServer();
  DesignServer(const DesignServer&) = delete;
  DesignServer& operator=(const DesignServer&) = delete;

  // Serves the scene's frames at GET /api/scene (404 there until one is given).
  void showScene(RenderedScene scene) { scene_ = std::move(scene); }

  int port() const { return port_; }
  const std::string& token() const { return token_; }
  // The page's address with the token: what the user opens.
  std::string address() const;

  // Serves until stop() is called (from another thread or a signal's watcher).
  void serve();
  void stop();

 private:
  DesignServer();
  void routes();
  bool admit(const httplib::Request& req, httplib::Response& res) const;
  void bolt(const httplib::ContentReader& reader, httplib::Response& res);
  void files(httplib::Response& res) const;
  void open(const httplib::ContentReader& reader, httplib::Response& res) const;
  void save(const httplib::ContentReader& reader, httplib::Response& res) const;
  void saveGltf(const httplib::ContentReader& reader, httplib::Response& res);
  // Records seq as the page's latest; false when a later one was seen already.
  bool enter(const std::string& page, std::uint64_t seq);
  bool latest(const std::string& page, std::uint64_t seq);

  std::unique_ptr<httplib::Server> http_;
  std::unique_ptr<DesignRunner> runner_;
  std::mutex runMutex_;  // one module call at a time
  std::mutex pagesMutex_;
  std::map<std::string, std::uint64_t> pages_;  // the latest seq of each page
  RenderedScene scene_;
  DesignRecipe first_;
  std::string firstName_;
  std::string workdir_;
  std::string token_;
  int port_ = 0;
};

}  // namespace tqhost
