// GltfBuilder: a glTF model being made with tinygltf, the one buffer that its accessors
// share, and a material per distinct surface. Used by the object and the scene writers of
// this folder only: it is the one place that sees tinygltf's types.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gltf_object.h"
#include "lwob_file.h"
#include "tiny_gltf.h"

namespace tqhost {

class GltfBuilder {
 public:
  GltfBuilder();

  // The mesh of the object (as gltf_object.h describes), or -1 when it has no polygon.
  // False with a message when curves does not fit the object or a polygon is out of range.
  bool addObjectMesh(const LwobObject& object, const std::vector<bool>& curves,
                     const std::string& name, int& mesh, std::string& error);
  // Floats laid down as an accessor of elements of type (TINYGLTF_TYPE_*) in a view of
  // target (TINYGLTF_TARGET_*, 0 for none), with their bounds per component when bounded.
  int addFloats(const std::vector<float>& values, int type, int target, bool bounded);
  int addNode(tinygltf::Node node);
  tinygltf::Model& model() { return model_; }

  // The model's bytes, roots the nodes of its one scene; the builder is spent. False with a
  // message when tinygltf refuses.
  bool write(const std::vector<int>& roots, GltfForm form, std::string& bytes, std::string& error);

 private:
  std::size_t startView();
  int endView(std::size_t start, int target);
  int addIndices(const std::vector<std::uint32_t>& indices, std::size_t pointCount);
  int material(const LwobObject& object, std::int32_t surface);

  tinygltf::Model model_;
  std::vector<unsigned char> data_;                               // the buffer, written at the end
  std::map<std::pair<std::string, std::string>, int> materials_;  // by name and SURF bytes
};

}  // namespace tqhost
