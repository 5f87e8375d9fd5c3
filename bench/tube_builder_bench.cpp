// BuildTube against the bare cost of handing the same points and polygons to a host mesh.
// The host here is a plain in-memory mesh behind the same mesh-edit table the module uses;
// the "HostOnly" runs replay a tube's recorded points and polygons into it without
// computing anything, so the difference is what the sweep itself costs; "BuildTubeVsHost"
// times both in turn and gives their ratio.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "lw_modeler.h"
#include "paired_ratio.h"
#include "point_list.h"
#include "tube_builder.h"

namespace {

constexpr std::int32_t kSides = 8;
constexpr std::int64_t kNoBudget = std::numeric_limits<std::int64_t>::max();
// BuildTube against the bare host cost of the same tube.
constexpr double kTubeGoal = 1.5;

struct BenchMesh {
  std::vector<std::array<double, 3>> points;
  std::vector<LWPntID> vertices;    // every polygon's and quad's point identifiers
  std::vector<std::int32_t> sizes;  // vertex count of each polygon

  void clear() {
    points.clear();
    vertices.clear();
    sizes.clear();
  }

  static BenchMesh& of(void* state) { return *static_cast<BenchMesh*>(state); }

  static LWPntID AddPoint(void* state, const double* xyz) {
    auto& mesh = of(state);
    mesh.points.push_back({xyz[0], xyz[1], xyz[2]});
    return reinterpret_cast<LWPntID>(std::uintptr_t(mesh.points.size()));
  }
  static LWPolID AddPoly(void* state, const char*, std::int32_t count, const LWPntID* ids) {
    auto& mesh = of(state);
    mesh.vertices.insert(mesh.vertices.end(), ids, ids + count);
    mesh.sizes.push_back(count);
    return nullptr;
  }
  static LWPolID AddQuad(void* state, LWPntID a, LWPntID b, LWPntID c, LWPntID d) {
    auto& mesh = of(state);
    mesh.vertices.insert(mesh.vertices.end(), {a, b, c, d});
    mesh.sizes.push_back(4);
    return nullptr;
  }

  MeshEditOp table() {
    MeshEditOp op{};
    op.state = this;
    op.addPoint = AddPoint;
    op.addPoly = AddPoly;
    op.addQuad = AddQuad;
    return op;
  }
};

// A jagged chain like a generated bolt's: every point turns a little.
tq::PointList BoltLikeChain(int n) {
  tq::PointList chain;
  for (int i = 0; i < n; ++i) {
    const double t = double(i);
    chain.append({t * 0.5, 0.3 * std::sin(t * 0.7), 0.3 * std::cos(t * 1.3)});
  }
  return chain;
}

void BM_BuildTube(benchmark::State& state) {
  const tq::PointList chain = BoltLikeChain(int(state.range(0)));
  BenchMesh mesh;
  MeshEditOp op = mesh.table();
  for (auto _ : state) {
    mesh.clear();
    benchmark::DoNotOptimize(tq::BuildTube(op, chain, kSides, 1.0, 0.25, kNoBudget));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(mesh.points.size()));
}

// The host's side of a recorded tube: its points, then its polygons by the identifiers the
// host handed out, as a real caller would (the tube interleaves them, which costs the host
// nothing more).
class HostReplay {
 public:
  explicit HostReplay(const tq::PointList& chain) {
    MeshEditOp recorder = recorded_.table();
    tq::BuildTube(recorder, chain, kSides, 1.0, 0.25, kNoBudget);
    ids_.resize(recorded_.points.size());
  }

  void run(const MeshEditOp& op) {
    for (std::size_t i = 0; i < recorded_.points.size(); ++i)
      ids_[i] = op.addPoint(op.state, recorded_.points[i].data());
    std::size_t at = 0;
    for (std::int32_t size : recorded_.sizes) {
      const LWPntID* v = &recorded_.vertices[at];
      auto id = [&](int k) { return ids_[reinterpret_cast<std::uintptr_t>(v[k]) - 1]; };
      if (size == 4) {
        op.addQuad(op.state, id(0), id(1), id(2), id(3));
      } else {
        polygon_.clear();
        for (int k = 0; k < size; ++k) polygon_.push_back(id(k));
        op.addPoly(op.state, nullptr, size, polygon_.data());
      }
      at += std::size_t(size);
    }
  }

 private:
  BenchMesh recorded_;
  std::vector<LWPntID> ids_;
  std::vector<LWPntID> polygon_;
};

// The host's table reached through a pointer the compiler cannot see through, as the module
// reaches it: the replay's calls stay indirect instead of being inlined.
const MeshEditOp& Hidden(MeshEditOp& table) {
  MeshEditOp* volatile hidden = &table;
  return *hidden;
}

void BM_HostOnly(benchmark::State& state) {
  HostReplay host(BoltLikeChain(int(state.range(0))));
  BenchMesh mesh;
  MeshEditOp table = mesh.table();
  const MeshEditOp& op = Hidden(table);
  for (auto _ : state) {
    mesh.clear();
    host.run(op);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(mesh.points.size()));
}

// BuildTube against the host's own cost for the same tube, in turn, into the same mesh.
void BM_BuildTubeVsHost(benchmark::State& state) {
  const tq::PointList chain = BoltLikeChain(int(state.range(0)));
  HostReplay host(chain);
  BenchMesh mesh;
  MeshEditOp table = mesh.table();
  const MeshEditOp& op = Hidden(table);
  tqbench::RunPaired(
      state, kTubeGoal,
      [&] {
        mesh.clear();
        benchmark::DoNotOptimize(tq::BuildTube(table, chain, kSides, 1.0, 0.25, kNoBudget));
        benchmark::ClobberMemory();
      },
      [&] {
        mesh.clear();
        host.run(op);
        benchmark::ClobberMemory();
      });
}

}  // namespace

BENCHMARK(BM_BuildTube)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostOnly)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTubeVsHost)
    ->Arg(1024)
    ->Arg(16384)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(tqbench::kPairedRepetitions)
    ->DisplayAggregatesOnly(true);
