// A render as one animated glTF file: every frame file a mesh (as gltf_object.h makes it) on
// a node of its own, placed where its carrying object stands on that frame and shown on that
// frame only: a STEP animation of the node's scale, 1 from its frame's time to the next frame
// of the run, 0 before and after, a frame's time being its number over the frames per second
// (so a slice of a run is timed as in the whole run). Outside the animation the nodes of the
// run's first frame show. A frame file without polygons has no node. The scene's items are
// named empty nodes where they stand on the run's first frame. Placements are in the host's
// axes and converted as points are; each must be a rotation and a translation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gltf_object.h"
#include "lwob_file.h"
#include "matrix4x3.h"

namespace tqhost {

struct GltfSceneItem {
  std::string name;
  tq::Matrix4x3 placement;  // local x, y, z along its right, up and forward axes, then its place
};

struct GltfSceneFrame {
  std::int32_t frame = 0;              // one of GltfScene::frames
  std::string name;                    // of its node and mesh: the frame file's
  const LwobObject* object = nullptr;  // the frame file
  tq::Matrix4x3 placement;             // where its carrying object stands on that frame
};

struct GltfScene {
  std::string name;  // the animation's
  double framesPerSecond = 30.0;
  std::vector<std::int32_t> frames;  // every frame of the run, increasing
  std::vector<GltfSceneItem> items;
  std::vector<GltfSceneFrame> bolts;  // in the order their nodes take
};

// False with a message when the frames per second are not a positive number, the run has no
// frames or they do not increase, a bolt's frame is not one of them, or a frame file cannot
// be converted.
bool SceneToGltf(const GltfScene& scene, GltfForm form, std::string& bytes, std::string& error);

}  // namespace tqhost
