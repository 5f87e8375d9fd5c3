// StrikeReport: the record of a render, one entry per frame and carrying object: the targets
// struck, by item name, with the surface each bolt wears, the bolts and points of the object
// file and the file written.
//
// The host learns what was struck from the object file itself: a bolt ends exactly at its
// target's position in the source's own axes, which the host computes as the module does
// (positions one frame after the frame's time); so a chain end (a point of one polygon only)
// at that position marks the target as struck, and that polygon's surface is the one its bolt
// wears. Each record lists its targets in the order the module struck them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/lw_layout.h"
#include "lwob_file.h"
#include "scene.h"

namespace tqhost {

struct StruckTarget {
  std::string target;   // the item's name, or its identifier when the scene has no such item
  std::string surface;  // the surface its bolt wears, "" for none
};

struct StrikeRecord {
  std::int32_t frame = 0;
  std::string object;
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

  void record(std::int32_t frame, std::size_t carrier, const LwobObject& object,
              const std::string& file);

  const std::vector<StrikeRecord>& records() const { return records_; }

 private:
  const Scene& scene_;
  std::vector<LWItemID> carriers_;
  std::vector<std::vector<LWItemID>> targets_;
  std::vector<StrikeRecord> records_;
};

}  // namespace tqhost
