/*
 * Serves the designer's page and its JSON calls. A request passes admit() first, then goes to a
 * route whose handler reads the bounded body, checks its fields in turn and answers at the first
 * one that fails. Bolt and glTF requests share one runner behind runMutex_, while pagesMutex_
 * guards only the table of sequence numbers and is held just for a lookup. The scene and the first
 * recipe are read by handlers without a lock, so they must be set before serve() starts; Start()
 * binds the port but does not serve.
 */
#include "design_server.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "bolt_file.h"
#include "design_answer.h"
#include "design_assets.h"
#include "design_connection.h"
#include "design_files.h"
#include "design_gltf.h"
#include "design_request.h"
#include "file_io.h"
#include "recipe_check.h"

namespace tqhost {
namespace {

using nlohmann::json;

// With kMaxPages this bounds the memory pages_ can take: at most 256 names of 64 bytes, whatever
// requests send.
constexpr std::size_t kMaxPageName = 64;
// A request's line and headers, and a chunked body's framing, within a request's bound.
constexpr std::size_t kMaxRequestHeadBytes = 64u << 10;
constexpr std::size_t kMaxPages = 256;

void Answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  // The replace handler turns invalid UTF-8, which a file name or a system message can contain,
  // into the replacement character. The default handler would throw, and the answer would be lost.
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
  Answer(res, status, {{"error", why}});
}

// The body however it is framed (a length, chunks, compressed), read up to
// kMaxRequestBytes; false after answering 413 beyond them or 400 when it cannot be read.
bool ReadBoundedBody(const httplib::ContentReader& reader, httplib::Response& res,
                     std::string& text) {
  bool over = false;
  const bool read = reader([&](const char* data, std::size_t size) {
    // text never grows past the limit, so the subtraction cannot wrap. With 10 bytes of room left,
    // a piece of 11 is refused whole, and returning false stops the reader.
    over = size > kMaxRequestBytes - text.size();
    if (!over) text.append(data, size);
    return !over;
  });
  if (read) return true;
  // The library can refuse a body by its own payload limit without the lambda seeing the excess;
  // then over is still false and only the status tells.
  if (over || res.status == 413) {
    Refuse(res, 413, "the body is larger than " + std::to_string(kMaxRequestBytes) + " bytes");
  } else {
    Refuse(res, 400, "the body could not be read");
  }
  // What is left of the body is not a next request.
  res.set_header("Connection", "close");
  EndConnectionAfterAnswer();
  return false;
}

// The body as a JSON object; false after answering.
bool ReadBody(const httplib::ContentReader& reader, httplib::Response& res, json& body) {
  std::string text, error;
  if (!ReadBoundedBody(reader, res, text)) return false;
  if (ReadRequestBody(text, body, error)) return true;
  Refuse(res, 400, error);
  return false;
}

// The reason of an error answer the library made without one.
const char* ErrorReason(int status) {
  // The 413 text spells out kMaxRequestBytes, so the two have to change together.
  switch (status) {
    case 400:
      return "the request could not be read";
    case 404:
      return "nothing is served here";
    case 413:
      return "the body is larger than 8 MiB";
    case 414:
      return "the address is too long";
    default:
      return "the request could not be served";
  }
}

bool ReadName(const json& body, httplib::Response& res, std::string& name, DesignFileKind& kind) {
  const auto it = body.find("name");
  // This message stands when the name is absent or not a string; a name that is present goes
  // through CheckDesignFileName, which is given the same string for its reason. name and kind are
  // for use only after a true result.
  std::string error = "name: a file name is wanted";
  if (it != body.end() && it->is_string()) {
    name = it->get<std::string>();
    if (CheckDesignFileName(name, kind, error)) return true;
  }
  Refuse(res, 400, error);
  return false;
}

// A save's recipe and whether it may replace the file; false, answered, when the recipe is
// missing or wrong, or name exists in folder and the request did not say to replace it.
bool ReadSave(const json& body, const std::string& folder, const std::string& name,
              httplib::Response& res, DesignRecipe& recipe, bool& overwrite) {
  std::string error;
  // contains() has to come first, since operator[] on a const JSON object requires the key to
  // exist. When the recipe is missing, error is still empty, and that selects the general message.
  if (!body.contains("recipe") || !RecipeFromJson(body["recipe"], recipe, error)) {
    Refuse(res, 400, error.empty() ? "recipe: a recipe object is wanted" : error);
    return false;
  }
  const auto flag = body.find("overwrite");
  // Only a JSON true permits replacing: the string "true", the number 1 and a missing field all
  // count as no.
  overwrite = flag != body.end() && flag->is_boolean() && flag->get<bool>();
  // This early look spares the caller its work, but the file can still appear before the write.
  // The callers therefore also create the file exclusively and handle that case themselves.
  if (!overwrite && DesignFileExists(folder, name)) {
    Refuse(res, 409, name + ": exists; send \"overwrite\": true to replace it");
    return false;
  }
  return true;
}

std::string NewToken() {
  std::random_device entropy;
  char text[33];
  // Four draws of eight hex digits fill 32 characters. Each snprintf also writes a terminating
  // null, which the next draw overwrites; the last one lands in text[32], the array's final
  // element.
  for (int i = 0; i < 4; ++i)
    std::snprintf(text + 8 * i, 9, "%08x", static_cast<unsigned>(entropy()));
  return text;
}

const char* KindName(DesignFileKind kind) {
  return kind == DesignFileKind::Recipe ? "recipe" : "settings";
}

// A request that throws is answered 500 with the reason, and every error answer the library
// makes itself (a request it cannot read, no route) carries a reason too.
void AnswerFailuresAsJson(httplib::Server& http) {
  http.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr failure) {
        std::string why = "unknown failure";
        try {
          // Rethrowing is the way to reach the type behind an exception_ptr. bad_alloc derives
          // from std::exception, so its catch must stand first, and the catch-all keeps the preset
          // text for anything else.
          if (failure) std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
          why = "out of memory";
        } catch (const std::exception& e) {
          why = e.what();
        } catch (...) {
        }
        Refuse(res, 500, "the request could not be served: " + why);
      });
  http.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for error statuses set by the handlers too. A body means that
        // Refuse has already given the reason, which would otherwise be replaced by the general
        // one.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        Refuse(res, res.status, ErrorReason(res.status));
        return httplib::Server::HandlerResponse::Handled;
      }));
}

}  // namespace

DesignRecipe DefaultDesignRecipe() {
  DesignRecipe r;
  r.bolt.controlPoints.append({0.0, 0.0, 0.0});
  r.bolt.controlPoints.append({0.0, 10.0, 0.0});
  r.bolt.SegLen = 0.5;
  r.bolt.Branches = 3;
  r.bolt.BoltSeed = 1;
  r.bolt.BranchSeed = 1;
  return r;
}

// The guard's bound is the body limit plus room for the head, 8,388,608 + 65,536 = 8,454,144
// bytes, so a body of exactly the permitted size is not cut off because of its headers.
DesignServer::DesignServer()
    : http_(std::make_unique<GuardedServer>(kMaxRequestBytes + kMaxRequestHeadBytes)) {}
// Defined here because the header only declares httplib::Server, and deleting through the
// unique_ptr needs the complete type.
DesignServer::~DesignServer() = default;

std::unique_ptr<DesignServer> DesignServer::Start(std::unique_ptr<DesignRunner> runner,
                                                  const std::string& workdir, int port,
                                                  const DesignRecipe& first,
                                                  const std::string& firstName,
                                                  std::string& error) {
  std::unique_ptr<DesignServer> server(new DesignServer);
  server->first_ = first;
  server->firstName_ = firstName;
  server->runner_ = std::move(runner);
  server->workdir_ = workdir;
  server->token_ = NewToken();
  server->http_->set_payload_max_length(kMaxRequestBytes);
  server->http_->set_keep_alive_max_count(kKeepAliveRequests);
  server->http_->set_keep_alive_timeout(kKeepAliveIdle.count());
  server->http_->set_read_timeout(kReadTimeout.count());
  server->http_->set_write_timeout(kWriteTimeout.count());
  // An answer goes out in several writes; Nagle's wait for each ACK would add tens of ms.
  server->http_->set_tcp_nodelay(true);
  server->routes();
  // Binding apart from serving lets the caller learn the port, or the reason for a failure, before
  // serve() blocks. A fixed port that fails leaves port_ at 0 and bind_to_any_port reports failure
  // with a negative number, so one test for 0 or less covers both.
  if (port == 0) {
    server->port_ = server->http_->bind_to_any_port("127.0.0.1");
  } else if (server->http_->bind_to_port("127.0.0.1", port)) {
    server->port_ = port;
  }
  // Asked only after a fixed port has failed, to give a more exact reason than the general message
  // below.
  if (server->port_ <= 0 && port != 0 && PortInUse(port)) {
    error = "127.0.0.1:" + std::to_string(port) + " is in use";
    return nullptr;
  }
  if (server->port_ <= 0) {
    error = "cannot listen on 127.0.0.1" + (port ? ":" + std::to_string(port) : "") +
            " (the port is taken or not allowed)";
    return nullptr;
  }
  return server;
}

std::string DesignServer::address() const {
  // Uses the port actually bound, so after a start with port 0 it names the one the system chose.
  return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + token_;
}

void DesignServer::serve() {
  http_->listen_after_bind();
}
void DesignServer::stop() {
  http_->stop();
}

bool DesignServer::admit(const httplib::Request& req, httplib::Response& res) const {
  const std::string host = req.get_header_value("Host");
  const std::string port = ":" + std::to_string(port_);
  // The whole value is compared, port included: on port 8080, "localhost:8080" passes and
  // "localhost" does not. A missing header reads as empty text and is refused as well.
  if (host != "127.0.0.1" + port && host != "localhost" + port) {
    Refuse(res, 403, "the Host header must be 127.0.0.1" + port);
    return false;
  }
  // rfind limited to position 0 is a prefix test. Paths outside /api/ need no token, because a
  // browser fetching the page and its scripts by address cannot add a custom header.
  if (req.path.rfind("/api/", 0) == 0 && req.get_header_value(kTokenHeader) != token_) {
    Refuse(res, 401, std::string("the ") + kTokenHeader + " header must carry the page's token");
    return false;
  }
  return true;
}

void DesignServer::routes() {
  // Handled ends the request with the refusal admit() has written; Unhandled passes it on to the
  // routes.
  http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    return admit(req, res) ? httplib::Server::HandlerResponse::Unhandled
                           : httplib::Server::HandlerResponse::Handled;
  });
  AnswerFailuresAsJson(*http_);
  using Reader = httplib::ContentReader;
  // Routes are tried in the order they are registered, so the catch-all patterns at the end must
  // stay behind these or they would swallow them. The handler form with a reader leaves the body
  // unread until the handler asks for it, which is what allows the limit to be applied while
  // reading.
  http_->Post("/api/bolt", [this](const httplib::Request&, httplib::Response& res,
                                  const Reader& reader) { bolt(reader, res); });
  http_->Get("/api/recipe", [this](const httplib::Request&, httplib::Response& res) {
    Answer(res, 200,
           {{"name", firstName_},
            {"recipe", RecipeToJson(first_)},
            {"scene", !scene_.frames.empty()}});
  });
  http_->Get("/api/scene", [this](const httplib::Request&, httplib::Response& res) {
    if (scene_.frames.empty()) return Refuse(res, 404, "no scene: the designer shows a recipe");
    res.set_content(SceneAnswerJson(scene_), "application/json");
  });
  http_->Get("/api/files", [this](const httplib::Request&, httplib::Response& res) { files(res); });
  http_->Post("/api/open", [this](const httplib::Request&, httplib::Response& res,
                                  const Reader& reader) { open(reader, res); });
  http_->Post("/api/save", [this](const httplib::Request&, httplib::Response& res,
                                  const Reader& reader) { save(reader, res); });
  http_->Post("/api/gltf", [this](const httplib::Request&, httplib::Response& res,
                                  const Reader& reader) { saveGltf(reader, res); });
  // Any other request with a body: read within the bound like the others, then refused.
  const auto elsewhere = [](const httplib::Request& req, httplib::Response& res,
                            const Reader& reader) {
    std::string ignored;
    if (ReadBoundedBody(reader, res, ignored))
      Refuse(res, 404, req.method + " " + req.path + ": nothing is served here");
  };
  http_->Post(R"(/.*)", elsewhere);
  http_->Put(R"(/.*)", elsewhere);
  http_->Patch(R"(/.*)", elsewhere);
  http_->Delete(R"(/.*)", elsewhere);
  http_->Get(R"(/.*)", [](const httplib::Request& req, httplib::Response& res) {
    const DesignAsset* asset = FindDesignAsset(req.path);
    if (!asset) return Refuse(res, 404, req.path + ": nothing is served here");
    res.set_content(reinterpret_cast<const char*>(asset->data), asset->size,
                    (std::string(asset->type) + "; charset=utf-8").c_str());
  });
}

bool DesignServer::enter(const std::string& page, std::uint64_t seq) {
  std::lock_guard<std::mutex> lock(pagesMutex_);
  // If a page's requests arrive as 5, 7, 6, the first two are recorded and 6 is refused. An equal
  // number is accepted, so a page that never sends seq, and thus stays at 0, is not refused.
  auto it = pages_.find(page);
  if (it == pages_.end()) {
    if (pages_.size() >= kMaxPages) pages_.clear();  // forgotten pages only lose ordering
    pages_.emplace(page, seq);
    return true;
  }
  if (seq < it->second) return false;
  it->second = seq;
  return true;
}

bool DesignServer::latest(const std::string& page, std::uint64_t seq) {
  std::lock_guard<std::mutex> lock(pagesMutex_);
  const auto it = pages_.find(page);
  // An absent page counts as current: its entry can only have gone through the clearing in
  // enter(), and a valid result should not be dropped for that.
  return it == pages_.end() || it->second == seq;
}

void DesignServer::bolt(const httplib::ContentReader& reader, httplib::Response& res) {
  // Taken before the body is read, so the reported time includes receiving it and waiting for the
  // runner as well as the run.
  const auto start = std::chrono::steady_clock::now();
  json body;
  if (!ReadBody(reader, res, body)) return;
  // Requests that name no page share this one and therefore a single order.
  std::string page = "page";
  std::uint64_t seq = 0;
  if (body.contains("page")) {
    if (!body["page"].is_string() || body["page"].get<std::string>().size() > kMaxPageName)
      return Refuse(res, 400, "page: a name of at most 64 characters is wanted");
    page = body["page"].get<std::string>();
  }
  if (body.contains("seq")) {
    // The parser stores only non-negative integers as unsigned, so -1, 1.0 and "1" are all
    // refused.
    if (!body["seq"].is_number_unsigned()) return Refuse(res, 400, "seq: a count is wanted");
    seq = body["seq"].get<std::uint64_t>();
  }
  DesignRecipe recipe;
  std::string error;
  if (!body.contains("recipe") || !RecipeFromJson(body["recipe"], recipe, error))
    return Refuse(res, 400, error.empty() ? "recipe: a recipe object is wanted" : error);
  // Recorded only after the whole request has proved valid, so a malformed one cannot displace a
  // good one, and before waiting for the runner, so that requests already waiting can see they
  // have been overtaken.
  if (!enter(page, seq)) return Refuse(res, 409, "superseded by a later request of the page");

  DesignResult result;
  {
    std::lock_guard<std::mutex> lock(runMutex_);
    // Requests gather at the lock during a run. If 1 is running while 2, 3 and 4 of the same page
    // wait, 2 and 3 find 4 recorded when their turn comes and leave without a run.
    if (!latest(page, seq)) return Refuse(res, 409, "superseded by a later request of the page");
    result = runner_->run(recipe);
  }
  // A later request may have been entered during the run. The runner's lock is already released
  // here, so the next run can start while this answer is built.
  if (!latest(page, seq)) return Refuse(res, 409, "superseded by a later request of the page");
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  res.set_content(BoltAnswerJson(result, seq, took.count()), "application/json");
}

void DesignServer::files(httplib::Response& res) const {
  std::string error;
  const std::vector<DesignFile> list = ListDesignFiles(workdir_, error);
  if (!error.empty()) return Refuse(res, 500, error);
  // Created as an array so that a folder without design files answers [] and not null.
  json names = json::array();
  for (const DesignFile& f : list) names.push_back({{"name", f.name}, {"kind", KindName(f.kind)}});
  Answer(res, 200, {{"folder", workdir_}, {"files", names}});
}

void DesignServer::open(const httplib::ContentReader& reader, httplib::Response& res) const {
  json body;
  std::string name, text, error;
  DesignFileKind kind;
  if (!ReadBody(reader, res, body) || !ReadName(body, res, name, kind)) return;
  // Asked before reading so that a missing file answers 404, and 500 is left for a file that
  // exists but cannot be read.
  if (!DesignFileExists(workdir_, name)) return Refuse(res, 404, name + ": no such file");
  if (!ReadDesignFile(workdir_, name, text, error)) return Refuse(res, 500, error);
  DesignRecipe recipe;
  if (kind == DesignFileKind::Settings) {
    ReadTargetSettingsText(text, recipe);
    const tq::BoltParameters& b = recipe.bolt;
    return Answer(res, 200,
                  {{"name", name},
                   {"kind", "settings"},
                   {"settings",
                    {{"SegLen", b.SegLen},
                     {"Twist", b.Twist},
                     {"Branches", b.Branches},
                     {"BoltSeed", b.BoltSeed},
                     {"BranchSeed", b.BranchSeed}}}});
  }
  if (!tq::ReadBoltFile(text, recipe.bolt))
    return Refuse(res, 422, name + ": not a bolt object file");
  // The reader keeps the defaults for fields a damaged file lacks; the page must not show
  // those as the file's values.
  if (const std::string fault = RecipeFault(text); !fault.empty())
    return Refuse(res, 422, name + ":" + fault);
  json fields = RecipeToJson(recipe);
  fields.erase("tube");  // no file holds the tube settings
  Answer(res, 200, {{"name", name}, {"kind", "recipe"}, {"recipe", fields}});
}

void DesignServer::save(const httplib::ContentReader& reader, httplib::Response& res) const {
  json body;
  std::string name, error;
  DesignFileKind kind;
  DesignRecipe recipe;
  bool overwrite = false;
  // The order matters: ReadSave needs the name that ReadName delivers. Each step has already
  // answered when it returns false, so nothing more is sent here.
  if (!ReadBody(reader, res, body) || !ReadName(body, res, name, kind) ||
      !ReadSave(body, workdir_, name, res, recipe, overwrite))
    return;
  // A settings file saved over keeps what it says besides the bolt (flags, radius, surface,
  // strike frames); one that cannot be read is not replaced.
  std::string kept;
  if (kind == DesignFileKind::Settings && DesignFileExists(workdir_, name) &&
      !ReadDesignFile(workdir_, name, kept, error))
    return Refuse(res, 500, error + "; it is left as it was");
  // kept is still empty for a recipe and for a settings file that does not exist yet.
  const std::string text = kind == DesignFileKind::Recipe ? tq::WriteBoltFile(recipe.bolt)
                                                          : TargetSettingsText(recipe, kept);
  // Without overwrite, a file created by someone else since ReadSave looked is reported through
  // exists and answered 409, as it would have been there; other failures are 500.
  if (overwrite) {
    if (!WriteDesignFile(workdir_, name, text, error)) return Refuse(res, 500, error);
  } else if (bool exists = false; !CreateDesignFile(workdir_, name, text, exists, error)) {
    return exists ? Refuse(res, 409, name + ": exists; send \"overwrite\": true to replace it")
                  : Refuse(res, 500, error);
  }
  Answer(res, 200, {{"name", name}, {"kind", KindName(kind)}, {"bytes", text.size()}});
}

// The recipe run again (as POST /api/bolt runs it) and what the page shows of it written.
void DesignServer::saveGltf(const httplib::ContentReader& reader, httplib::Response& res) {
  json body;
  if (!ReadBody(reader, res, body)) return;
  const auto named = body.find("name");
  const std::string name =
      named != body.end() && named->is_string() ? named->get<std::string>() : "";
  GltfForm form;
  std::string error;
  if (!CheckDesignGltfName(name, form, error)) return Refuse(res, 400, error);
  DesignRecipe recipe;
  bool overwrite = false;
  if (!ReadSave(body, workdir_, name, res, recipe, overwrite)) return;
  DesignResult result;
  {
    // No page or sequence number takes part: a save waits its turn behind other runs and is not
    // dropped when later bolt requests arrive. The lock covers only the run, not the conversion or
    // the writing.
    std::lock_guard<std::mutex> lock(runMutex_);
    result = runner_->run(recipe);
  }
  std::string bytes;
  // Converted in memory before the folder is touched, so a result that cannot be converted leaves
  // an existing file as it was.
  if (!DesignGltf(result, name, form, bytes, error)) return Refuse(res, 422, error);
  // As a recipe is saved: created exclusively unless overwriting.
  if (overwrite) {
    // glTF output can hold arbitrary bytes, and text mode on Windows would expand each byte of
    // value 10 into two, shifting everything after it.
    if (!WriteDesignFile(workdir_, name, bytes, error, tq::FileMode::Binary))
      return Refuse(res, 500, error);
  } else if (bool exists = false;
             !CreateDesignFile(workdir_, name, bytes, exists, error, tq::FileMode::Binary)) {
    return exists ? Refuse(res, 409, name + ": exists; send \"overwrite\": true to replace it")
                  : Refuse(res, 500, error);
  }
  Answer(res, 200, {{"name", name}, {"kind", "gltf"}, {"bytes", bytes.size()}});
}

}  // namespace tqhost
