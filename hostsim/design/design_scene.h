// A rendered scene for the designer's view: for every frame found in the render's output
// folder, the object files `thunderquill render` wrote there (OUT/<stem>.<frame>.lwo, one per
// carrying object), placed by their object's position and axes at that frame as the
// previews place them (item_placement.h). Two-point polygons become segments, larger ones
// closed outlines. Every point carries its polygon's surface colour (the COLR the SVG
// previews draw with), and every frame lists the scene's objects by name and position.
//
// Bounded: object files beyond the reader's limit are not read, and once the frames hold
// kMaxScenePoints points the later frames are left out, with a note saying so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design_runner.h"

namespace tqhost {

inline constexpr std::size_t kMaxScenePoints = 4u << 20;

struct SceneItemMark {
  std::string name;
  float position[3] = {0, 0, 0};
};

struct SceneFrameGeometry {
  std::int32_t frame = 0;
  DesignGeometry lines;
  std::vector<float> colors;  // r, g, b from 0 to 1 for every point of lines
  std::size_t polygons = 0;   // the object files' polygons the lines draw
  std::vector<SceneItemMark> items;
};

struct RenderedScene {
  std::string name;  // the scene file's name
  double framesPerSecond = 30.0;
  std::vector<SceneFrameGeometry> frames;  // only frames with at least one object file
  std::vector<std::string> notes;          // files missing or unreadable, frames left out
};

// False with a message when the scene cannot be read or no frame of it was rendered there.
bool LoadRenderedScene(const std::string& scenePath, const std::string& outFolder,
                       RenderedScene& scene, std::string& error);

}  // namespace tqhost
