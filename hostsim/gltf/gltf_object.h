// An object file's content as glTF 2.0, written with tinygltf: one mesh on one node.
//
// Axes: the host's are left-handed with +Y up, glTF's right-handed with +Y up, both in
// metres, so every point (x, y, z) becomes (x, y, -z) and every face's winding is reversed,
// which keeps its front where it was. The points keep their order: vertex i of the mesh is
// point i of the object, used or not.
//
// Polygons go by kind, grouped into one primitive of each mode per surface (in SRFS order):
// a curve (curves[i] true for polygon i; the object file itself cannot tell one) is a run
// of segments through its points, a two-point polygon one segment, both LINES; faces of 3 or
// more points are TRIANGLES, fans from their first point, with normals (the sum of the
// faces' around each point; straight up for a point no face has a direction at); a
// one-point polygon is a POINTS vertex. Each surface is a material (gltf_surface.h): its
// colour as base colour and as emission, with the luminosity as the emission's strength,
// above 100% through KHR_materials_emissive_strength.
//
// The bytes are the same on every run and platform: no time or version in them, numbers
// written by the JSON library's own shortest round-trip form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lwob_file.h"

namespace tqhost {

enum class GltfForm { Binary, Text };  // .glb; .gltf with the buffer embedded in the JSON

// The form a path asks for by its extension (".glb" or ".gltf", any letter case), else none.
std::optional<GltfForm> GltfFormOf(std::string_view path);

// The glTF bytes of the object, its node and mesh named name. False with a message when
// curves is neither empty nor one flag per polygon, a polygon uses a point the object lacks,
// or a coordinate is not a finite number.
bool ObjectToGltf(const LwobObject& object, const std::vector<bool>& curves,
                  const std::string& name, GltfForm form, std::string& bytes, std::string& error);

// Writes the object to path as GltfFormOf(path) says, named by the file's name without its
// extension, or as LWOB for any other path (WriteLwobFile; curves are then polygons).
bool WriteObjectFile(const std::string& path, const LwobObject& object,
                     const std::vector<bool>& curves, std::string& error);

}  // namespace tqhost
