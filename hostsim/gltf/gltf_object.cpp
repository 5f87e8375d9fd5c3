/*
 * Turns one object into file bytes, the path's extension choosing between glTF and LWOB. For glTF,
 * WriteObjectFile has ObjectToGltf build all the bytes in memory through a GltfBuilder and
 * replaces the file only afterwards, so a failed conversion leaves the file at path as it was.
 */
#include "gltf_object.h"

#include <algorithm>
#include <cctype>

#include "file_io.h"
#include "gltf_builder.h"

namespace tqhost {
namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         std::equal(end.begin(), end.end(), text.end() - std::ptrdiff_t(end.size()),
                    [](char a, char b) {
                      // std::tolower is undefined for negative values other than EOF, which a
                      // plain char above 127 can be, hence the casts.
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// The file's name without its folder and extension.
std::string Stem(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A dot in first place starts no extension: ".glb" stays ".glb", while "bolt.v2.glb" gives
  // "bolt.v2".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

std::optional<GltfForm> GltfFormOf(std::string_view path) {
  if (EndsWithIgnoringCase(path, ".glb")) return GltfForm::Binary;
  if (EndsWithIgnoringCase(path, ".gltf")) return GltfForm::Text;
  return std::nullopt;
}

bool ObjectToGltf(const LwobObject& object, const std::vector<bool>& curves,
                  const std::string& name, GltfForm form, std::string& bytes, std::string& error) {
  GltfBuilder builder;
  int mesh = -1;
  if (!builder.addObjectMesh(object, curves, name, mesh, error)) return false;
  tinygltf::Node node;
  node.name = name;
  // Still -1 for an object without polygons, which is how tinygltf marks a node that has no mesh.
  node.mesh = mesh;
  return builder.write({builder.addNode(std::move(node))}, form, bytes, error);
}

bool WriteObjectFile(const std::string& path, const LwobObject& object,
                     const std::vector<bool>& curves, std::string& error) {
  const std::optional<GltfForm> form = GltfFormOf(path);
  if (!form) return WriteLwobFile(path, object, error);
  std::string bytes, why;
  if (!ObjectToGltf(object, curves, Stem(path), *form, bytes, error)) return false;
  if (!tq::ReplaceFile(path, bytes, tq::FileMode::Binary, why)) {
    error = "cannot write " + path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace tqhost
