// The bolt path generator: recursive midpoint displacement through the control points,
// with branches that lean toward the bolt's end. The result depends only on the parameters
// and on the context's two random sources, which positive seeds reset: the same parameters
// and positive seeds always give the same bolt. Every draw is taken in a fixed order.
//
// Limits the generator keeps itself, so no input can hang it or exhaust memory:
//  - in length mode a SegLen below 0.00001, or not a number, is taken as 0.00001;
//  - a bolt that would exceed kMaxBoltNodes nodes is not built: GenerateBolt returns null,
//    which callers treat as a bolt too large to show;
//  - so is a bolt with a point that is not finite (a Twist that is not a number, or one so
//    large, or control points so far out, that the displacement overflows).
// A branch whose node lies exactly at the bolt's end has no direction toward it: its three
// end-point draws are still taken and the branch is left out.
#pragma once

#include <cstdint>
#include <vector>

#include "bolt.h"
#include "bolt_parameters.h"
#include "generator_context.h"

namespace tq {

inline constexpr int kMaxBoltNodes = 65535;
inline constexpr double kMinSegLen = 0.00001;

// The callers' entry point. Null when the bolt would be too large (or has no control
// points); the two seed draws are taken either way. With a nodeLimit below kMaxBoltNodes,
// a bolt of more nodes than that is too large too: building it stops there, so the random
// sources are left where that partial build left them, not where the whole bolt would.
BoltPtr GenerateBolt(GeneratorContext& ctx, const BoltParameters& params,
                     int nodeLimit = kMaxBoltNodes);

// Build state shared by a bolt and all its branches.
struct BuildState {
  GeneratorContext& ctx;
  NodeArena& arena;
  int nodeLimit = kMaxBoltNodes;  // the node budget
  bool overflow = false;          // the node budget ran out; the result is discarded
  bool nonFinite = false;         // a node lies at a coordinate that is not finite; likewise
  // The latest split's new node and spin draw. The scratch matrix is set from them once, as
  // each public entry point below returns, to the rotation that split used (the contents
  // every split leaving it there in turn would end with), instead of at every split.
  const BoltNode* lastSplit = nullptr;
  double lastSpin = 0.0;
  // While true, ctx.chainOrder holds the chain being built in order: each split appends its
  // node once the nodes before it are in, so node k of the chain is entry k. A zero-length
  // segment passing its split on to the next one breaks that order and clears the flag.
  bool inOrder = false;
};

// Builds one bolt (main chain and its branches) from points into out.
void BuildBolt(BuildState& state, Bolt& out, const PointList& points, std::int32_t mode,
               double segValue, double twist, std::int32_t branches, std::int32_t branchSeed);

// Split the segment from node to node->next in place; return the pieces it became.
int SubdivideByLength(BuildState& state, BoltNode* node, double segLen, double twist);
int SubdivideByLevel(BuildState& state, BoltNode* node, int level, double twist);

// The far end of a branch that starts at node, leaning toward tail. Takes three draws.
Vector3 BranchEndPoint(GeneratorContext& ctx, const BoltNode* node, const BoltNode* tail);

// k distinct values of 0 ... n-1 into out (nothing when n < k), drawn from branchRandom.
void PickDistinct(GeneratorContext& ctx, int k, int n, std::vector<int>& out, std::int32_t seed);

}  // namespace tq
