// The bolt designer's round trip for a recipe of about 64k nodes: the page's request over
// HTTP, the Modeler module's object loader building the bolt, and the whole answer back;
// goal 30 ms ("ms" against "goal_ms"). The floor is the same bolt generated and emitted in
// the process with its positions formatted as the answer formats them: no file, no module,
// no HTTP.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "bench_bolts.h"
#include "bolt_emission.h"
#include "bolt_generator.h"
#include "design_server.h"
#include "modeler_host.h"
#include "working_directory.h"

namespace tqbench {
namespace {

// Only reported beside the measured time; a slower run does not fail.
constexpr double kGoalMilliseconds = 30.0;

// Writes the recipe as the JSON body the page would post. Each control point becomes an array of
// three numbers, so kBranched64k, with 1100 segments, sends 1101 of them.
std::string RecipeBody(const tq::BoltParameters& p) {
  nlohmann::json points = nlohmann::json::array();
  for (int i = 0; i < p.controlPoints.count(); ++i) {
    const tq::Vector3& v = p.controlPoints.get(i);
    points.push_back({v.x, v.y, v.z});
  }
  return nlohmann::json{{"page", "bench"},
                        {"recipe",
                         {{"points", points},
                          {"SegLen", p.SegLen},
                          {"Twist", p.Twist},
                          {"Branches", p.Branches},
                          {"BoltSeed", p.BoltSeed},
                          {"BranchSeed", p.BranchSeed}}}}
      .dump();
}

// Runs the server on a second thread and the client on this one. Starting the module and building
// the request body come before the loop and are not timed.
void BM_DesignRoundTrip64k(benchmark::State& state) {
  std::string error;
  auto runner = tqhost::DesignRunner::Start(tqhost::ModelerModulePath(), error);
  // The server takes ownership of the runner. If the runner failed to start, the server stays null
  // too, and error still holds the runner's message for the check below.
  auto server = runner ? tqhost::DesignServer::Start(std::move(runner), tqhost::CurrentDirectory(),
                                                     0, tqhost::DefaultDesignRecipe(), "", error)
                       : nullptr;
  if (!server) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::thread serving([&] { server->serve(); });
  httplib::Client client("127.0.0.1", server->port());
  // One connection serves the iterations, so connecting is not paid for each time; no-delay keeps
  // small packets from waiting to be merged.
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const httplib::Headers headers = {{tqhost::kTokenHeader, server->token()}};
  const std::string body = RecipeBody(BenchParameters(kBranched64k));
  std::size_t nodes = 0;
  double total = 0.0;
  double server_ms = 0.0;  // the answer's own figure: arrival to the geometry gathered
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto res = client.Post("/api/bolt", headers, body, "application/json");
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - t0;
    if (!res || res->status != 200) {
      state.SkipWithError("the designer did not answer");
      // Leaves the loop instead of returning, because the serving thread must still be stopped and
      // joined: destroying a joinable std::thread ends the program.
      break;
    }
    total += took.count();
    // Parsing the answer is the benchmark's own work, so it is kept out of the benchmark's time as
    // well as out of total.
    state.PauseTiming();
    const nlohmann::json answer = nlohmann::json::parse(res->body);
    nodes = answer["nodes"].get<std::size_t>();
    server_ms += answer["milliseconds"].get<double>();
    state.ResumeTiming();
  }
  // Stop comes before join, which waits for serve() to return.
  server->stop();
  serving.join();
  state.counters["nodes"] = double(nodes);
  // Mean per request, or 0 when no iteration ran: 10 requests taking 250 ms in total give 25,
  // within the goal.
  state.counters["ms"] = state.iterations() ? total / double(state.iterations()) : 0.0;
  state.counters["server_ms"] = state.iterations() ? server_ms / double(state.iterations()) : 0.0;
  state.counters["goal_ms"] = kGoalMilliseconds;
}

class PositionSink : public tq::GeometrySink {
 public:
  std::string text;
  void Begin() override { text.clear(); }
  void End() override {}
  // Reserves 12 characters a coordinate, comma included, so 100 points reserve 3600. It is an
  // estimate only: longer text still grows the string.
  void ExpectPoints(std::int32_t count) override { text.reserve(std::size_t(count) * 36); }
  void AddPoints(std::int32_t count, const float* xyz) override {
    char number[32];
    for (std::int32_t i = 0; i < 3 * count; ++i) {
      // to_chars writes the shortest text that reads back as the same float, without a terminating
      // zero, so the returned end pointer bounds what is appended.
      text.append(number, std::to_chars(number, number + sizeof number, xyz[i]).ptr);
      text += ',';
    }
  }
  std::int32_t SurfaceIndex(const char*, bool& isNew) override {
    isNew = false;
    return 1;
  }
  void AddPolygon(std::int32_t, std::int32_t, std::int32_t, const std::uint16_t*) override {}
  void AddSurfaceData(const char*, std::int32_t, const unsigned char*) override {}
};

// Generates and emits in each iteration; the context and the sink live outside the loop, so their
// memory can be reused.
void BM_DesignRoundTrip64kFloor(benchmark::State& state) {
  const tq::BoltParameters parameters = BenchParameters(kBranched64k);
  tq::GeneratorContext ctx;
  PositionSink sink;
  for (auto _ : state) {
    const tq::BoltPtr bolt = tq::GenerateBolt(ctx, parameters);
    if (!bolt || !tq::EmitBolt(nullptr, false, sink, *bolt)) {
      state.SkipWithError("bolt over the node limit");
      break;
    }
    benchmark::DoNotOptimize(sink.text.data());
  }
}

// Wall time, because the server works on another thread, which this thread's CPU time would miss.
// The floor below does its work on the calling thread.
BENCHMARK(BM_DesignRoundTrip64k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DesignRoundTrip64kFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tqbench
