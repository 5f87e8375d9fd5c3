// StrikeReport: the record of a render, one entry per frame and carrying object: the targets
// struck, with the surface each bolt wears, the bolts and points of the object file and the
// file written.
//
// The host learns what was struck from the object file itself. Every bolt's main chain is
// written as two-point polygons from the source's origin, each beginning where the one before
// ended, and it ends exactly at its target's position in the source's own axes, which the host
// computes as the module does (positions one frame after the frame's time). So a chain whose
// end lies at a target's position marks that target as struck, and the chain's surface is the
// one its bolt wears. Targets are listed in the order the module struck them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bolt_census.h"
#include "lw_layout.h"
#include "lwob_file.h"
#include "scene.h"

namespace tqhost {

struct StruckTarget {
  LWItemID target = LW_NULL_ITEM;
  std::int32_t surface = -1;  // index into StrikeReport::surfaces(), -1 for none
};

struct StrikeRecord {
  std::int32_t frame = 0;
  std::size_t carrier = 0;  // index into the carriers the report was made with
  std::string file;
  std::size_t bolts = 0;
  std::size_t points = 0;
  std::vector<StruckTarget> struck;
};

class StrikeReport {
 public:
  // targets[i]: the items of carriers[i]'s targets, as its saved block names them.
  StrikeReport(const Scene& scene, std::vector<LWItemID> carriers,
               std::vector<std::vector<LWItemID>> targets);

  void record(std::int32_t frame, std::size_t carrier, const LwobChunks& chunks,
              const BoltCensus& census, const std::string& file);

  const std::vector<StrikeRecord>& records() const { return records_; }
  const std::vector<std::string>& surfaces() const { return surfaces_; }
  // An item's name, or its identifier in hexadecimal when the scene has no such item.
  std::string itemName(LWItemID item) const;
  std::string carrierName(std::size_t carrier) const;

  struct ChainEnd {
    std::size_t point;
    std::int32_t surface;
    float at[3];  // the point's coordinates
  };

 private:
  std::int32_t surfaceIndex(const std::string& name);

  const Scene& scene_;
  std::vector<LWItemID> carriers_;
  std::vector<std::vector<LWItemID>> targets_;
  std::vector<StrikeRecord> records_;
  std::vector<std::string> surfaces_;
  // Scratch of record(), kept so that a long render allocates them once.
  std::vector<ChainEnd> ends_;
  std::vector<bool> taken_;
  std::vector<std::pair<std::size_t, LWItemID>> hits_;
};

}  // namespace tqhost
