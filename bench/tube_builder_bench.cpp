// BuildTube against the bare cost of handing the same points and polygons to a host mesh.
// The host here is a plain in-memory mesh behind the same mesh-edit table the module uses;
// the "HostOnly" runs replay a tube's recorded points and polygons into it without
// computing anything, so the difference is what the sweep itself costs.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "host/lw_modeler.h"
#include "point_list.h"
#include "tube_builder.h"

namespace {

constexpr std::int32_t kSides = 8;
constexpr std::int64_t kNoBudget = std::numeric_limits<std::int64_t>::max();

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

void BM_HostOnly(benchmark::State& state) {
  const tq::PointList chain = BoltLikeChain(int(state.range(0)));
  BenchMesh recorded;
  MeshEditOp recorder = recorded.table();
  tq::BuildTube(recorder, chain, kSides, 1.0, 0.25, kNoBudget);

  BenchMesh mesh;
  MeshEditOp table = mesh.table();
  // Reached through a pointer the compiler cannot see through, as the module reaches the
  // host's table: the calls stay indirect instead of being inlined here.
  MeshEditOp* volatile hidden = &table;
  const MeshEditOp& op = *hidden;
  std::vector<LWPntID> ids(recorded.points.size());
  std::vector<LWPntID> polygon;
  for (auto _ : state) {
    mesh.clear();
    // Points first, then the polygons by the identifiers the host handed out, as a real
    // caller would; the tube interleaves them, which costs the host nothing more.
    for (std::size_t i = 0; i < recorded.points.size(); ++i)
      ids[i] = op.addPoint(op.state, recorded.points[i].data());
    std::size_t at = 0;
    for (std::int32_t size : recorded.sizes) {
      const LWPntID* v = &recorded.vertices[at];
      auto id = [&](int k) { return ids[reinterpret_cast<std::uintptr_t>(v[k]) - 1]; };
      if (size == 4) {
        op.addQuad(op.state, id(0), id(1), id(2), id(3));
      } else {
        polygon.clear();
        for (int k = 0; k < size; ++k) polygon.push_back(id(k));
        op.addPoly(op.state, nullptr, size, polygon.data());
      }
      at += std::size_t(size);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(mesh.points.size()));
}

}  // namespace

BENCHMARK(BM_BuildTube)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostOnly)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);
