// The bolts the benchmarks build: straight runs of control points 8 units apart (16 pieces
// per control segment at SegLen 1, Twist 0.3), with fixed positive seeds so every
// iteration builds the same bolt. Node counts (seeds 7 and 11) are given beside each.
#pragma once

#include "bolt_parameters.h"

namespace tqbench {

struct BenchBolt {
  int segments;
  int branches;
};

inline constexpr BenchBolt kChain1k{64, 0};        // 1025 nodes
inline constexpr BenchBolt kChain16k{1024, 0};     // 16385 nodes
inline constexpr BenchBolt kChain64k{4000, 0};     // 64001 nodes
inline constexpr BenchBolt kBranched1k{16, 4};     // 983 nodes
inline constexpr BenchBolt kBranched16k{250, 4};   // 16421 nodes
inline constexpr BenchBolt kBranched64k{1100, 4};  // 64245 nodes

inline tq::BoltParameters BenchParameters(const BenchBolt& shape) {
  tq::BoltParameters p;
  for (int i = 0; i <= shape.segments; ++i) p.controlPoints.append({8.0 * i, 0.0, 0.0});
  p.SegLen = 1.0;
  p.Twist = 0.3;
  p.Branches = shape.branches;
  p.BoltSeed = 7;
  p.BranchSeed = 11;
  return p;
}

}  // namespace tqbench
