/*
 * Turns a built design into the bytes of a glTF file by way of an LwobObject. CheckDesignGltfName
 * settles the name and form first; DesignGltf then picks the tube or the lines, copies points and
 * polygons into the object and has ObjectToGltf encode it. No file is written here.
 */
#include "design_gltf.h"

#include <filesystem>
#include <limits>

#include "design_files.h"
#include "lwob_file.h"

namespace tqhost {

bool CheckDesignGltfName(const std::string& name, GltfForm& form, std::string& error) {
  if (!IsPlainDesignFileName(name)) {
    error = "'" + name + "' is not a plain file name in the working folder";
    return false;
  }
  const std::optional<GltfForm> given = GltfFormOf(name);
  if (!given) {
    error = "'" + name + "': a glTF file ends in .glb or .gltf";
    return false;
  }
  form = *given;
  return true;
}

bool DesignGltf(const DesignResult& result, const std::string& name, GltfForm form,
                std::string& bytes, std::string& error) {
  // A tube run that left no triangles falls back to the loader's lines.
  const bool tube = result.tubeRun && !result.tube.triangles.empty();
  const DesignGeometry& shown = tube ? result.tube : result.lines;
  if (shown.positions.empty()) {
    error = "nothing was built to save";
    return false;
  }
  // Indices are 16 bits wide, 0 to 65535, so 65536 points still pass and the casts below lose
  // nothing.
  if (shown.positions.size() / 3 > std::numeric_limits<std::uint16_t>::max() + std::size_t(1)) {
    error = "the shape has more points than an object file can number";
    return false;
  }
  LwobObject object;
  object.points = shown.positions;
  for (std::size_t i = 0; i + 1 < shown.segments.size(); i += 2)
    object.addPolygon({std::uint16_t(shown.segments[i]), std::uint16_t(shown.segments[i + 1])});
  for (std::size_t i = 0; i + 2 < shown.triangles.size(); i += 3)
    object.addPolygon({std::uint16_t(shown.triangles[i]), std::uint16_t(shown.triangles[i + 1]),
                       std::uint16_t(shown.triangles[i + 2])});
  object.surfaceNames = {"Default"};
  object.surfaceChunks = {MinimalSurfaceChunk("Default")};
  return ObjectToGltf(object, {}, std::filesystem::path(name).stem().string(), form, bytes, error);
}

}  // namespace tqhost
