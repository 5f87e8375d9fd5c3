// A glTF file read back with tinygltf's loader, and the data of its accessors, for tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tiny_gltf.h"

namespace tqhost {

// Holds the parsed model, which owns the buffers. The methods take accessor and mesh numbers as
// they stand in the file, and a number or name out of range throws from at().
struct GltfReadBack {
  tinygltf::Model model;

  // Failures are recorded without ending the test, so a test may go on with an empty model. A
  // warning from the loader counts as a failure too.
  explicit GltfReadBack(const std::string& bytes) {
    tinygltf::TinyGLTF loader;
    std::string error, warning;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Binary files are known by their first four bytes. Shorter or empty input does not match and
    // goes to the text loader, which reports it.
    const bool ok =
        bytes.compare(0, 4, "glTF") == 0
            ? loader.LoadBinaryFromMemory(&model, &error, &warning, data, unsigned(bytes.size()))
            : loader.LoadASCIIFromString(&model, &error, &warning, bytes.data(),
                                         unsigned(bytes.size()), "");
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(warning, "");
  }

  // Follows accessor, buffer view and buffer, and adds both byte offsets. The width is the number
  // of components per element, 3 for a VEC3. No byte stride is looked at, so elements must be
  // tightly packed. The pointer is into the model and lasts as long as it does.
  const unsigned char* data(int accessor, std::size_t& count, std::size_t& width) const {
    const tinygltf::Accessor& a = model.accessors.at(std::size_t(accessor));
    const tinygltf::BufferView& v = model.bufferViews.at(std::size_t(a.bufferView));
    count = a.count;
    width = std::size_t(tinygltf::GetNumComponentsInType(std::uint32_t(a.type)));
    return model.buffers.at(std::size_t(v.buffer)).data.data() + v.byteOffset + a.byteOffset;
  }

  std::vector<float> floats(int accessor) const {
    std::size_t count = 0, width = 0;
    const unsigned char* at = data(accessor, count, width);
    EXPECT_EQ(model.accessors[std::size_t(accessor)].componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
    std::vector<float> out(count * width);
    // Copied rather than cast, since the bytes need not be aligned for floats.
    std::memcpy(out.data(), at, out.size() * sizeof(float));
    return out;
  }

  // Widens short indices to 32 bits, so that tests compare one type whatever the file uses.
  // Whatever is not an unsigned short is read as four bytes.
  std::vector<std::uint32_t> indices(int accessor) const {
    std::size_t count = 0, width = 0;
    const unsigned char* at = data(accessor, count, width);
    const bool narrow = model.accessors[std::size_t(accessor)].componentType ==
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    std::vector<std::uint32_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
      if (narrow) {
        std::uint16_t v = 0;
        std::memcpy(&v, at + 2 * i, 2);
        out[i] = v;
      } else {
        std::memcpy(&out[i], at + 4 * i, 4);
      }
    }
    return out;
  }

  // The first primitive of the mesh in that mode.
  const tinygltf::Primitive& primitive(std::size_t mesh, int mode) const {
    for (const tinygltf::Primitive& p : model.meshes.at(mesh).primitives)
      if (p.mode == mode) return p;
    // The failure is recorded and the first primitive returned, as a reference has to refer to
    // something.
    ADD_FAILURE() << "no primitive of mode " << mode;
    return model.meshes.at(mesh).primitives.at(0);
  }

  // Looks at the mesh's first primitive alone.
  int attribute(std::size_t mesh, const char* name) const {
    return model.meshes.at(mesh).primitives.at(0).attributes.at(name);
  }
};

}  // namespace tqhost
