/*
 * Builds a glTF 2.0 model in memory, one mesh per object. The polygons are first sorted by surface
 * and kind into index lists, and each list that is not empty becomes a primitive over the mesh's
 * shared positions. All numbers go into one growing byte buffer: startView() and endView() bracket
 * a stretch of it, and an accessor describes that stretch. Meshes, accessors, materials and nodes
 * are only appended, so an index once returned stays valid. write() belongs at the end, as it
 * moves the buffer out of the builder.
 */
#include "gltf_builder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <sstream>

#include "gltf_surface.h"

namespace tqhost {
namespace {

constexpr const char* kEmissiveStrength = "KHR_materials_emissive_strength";

// Appends values as the little-endian words glTF buffers hold.
template <typename T>
void AppendLittleEndian(std::vector<unsigned char>& out, const T* values, std::size_t count) {
  const std::size_t at = out.size();
  out.resize(at + count * sizeof(T));
  if constexpr (std::endian::native == std::endian::little) {
    // An empty vector's data() may be null, which memcpy does not accept even for a length of
    // zero.
    if (count) std::memcpy(out.data() + at, values, count * sizeof(T));
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      unsigned char bytes[sizeof(T)];
      std::memcpy(bytes, &values[i], sizeof(T));
      std::reverse_copy(bytes, bytes + sizeof(T), out.data() + at + i * sizeof(T));
    }
  }
}

// The polygons of one surface, as index lists of each mode.
struct SurfacePart {
  std::vector<std::uint32_t> points;     // POINTS
  std::vector<std::uint32_t> lines;      // LINES: two per segment
  std::vector<std::uint32_t> triangles;  // TRIANGLES, winding reversed
};

// normalSums stays empty until the first face is met; addObjectMesh takes that as the sign that
// the mesh needs no normals.
struct MeshParts {
  std::vector<SurfacePart> surfaces;  // by surface number - 1
  std::vector<double> normalSums;     // x, y, z per point: the faces' area vectors around it
};

// The object's points in glTF's axes.
std::vector<float> GltfPositions(const LwobObject& object) {
  std::vector<float> out(object.points.size());
  for (std::size_t i = 0; i + 2 < out.size(); i += 3) {
    out[i] = object.points[i];
    out[i + 1] = object.points[i + 1];
    // LightWave's axes are left-handed and glTF's right-handed. Negating z mirrors the shape, so
    // AddFace must also turn each face's winding, or fronts would become backs.
    out[i + 2] = -object.points[i + 2];
  }
  return out;
}

// A face as a fan from its first point, each triangle wound the other way; its area vector
// (doubled), from the converted positions, goes to each of its points.
void AddFace(std::span<const std::uint16_t> v, const std::vector<float>& p, SurfacePart& part,
             std::vector<double>& normalSums) {
  auto at = [&](std::uint16_t i, int k) { return double(p[3 * std::size_t(i) + k]); };
  double n[3] = {0.0, 0.0, 0.0};
  for (std::size_t k = 1; k + 1 < v.size(); ++k) {
    // A polygon 0, 1, 2, 3 gives the triangles 0, 2, 1 and 0, 3, 2.
    part.triangles.insert(part.triangles.end(), {v[0], v[k + 1], v[k]});
    double a[3], b[3];
    for (int c = 0; c < 3; ++c) {
      // The edges are taken in the emitted order, so their cross product points out of the
      // triangle's front. For v[0] = (0,0,0), v[k] = (1,0,0) and v[k+1] = (0,1,0) it is (0,0,-1),
      // of length 1 for an area of one half.
      a[c] = at(v[k + 1], c) - at(v[0], c);
      b[c] = at(v[k], c) - at(v[0], c);
    }
    n[0] += a[1] * b[2] - a[2] * b[1];
    n[1] += a[2] * b[0] - a[0] * b[2];
    n[2] += a[0] * b[1] - a[1] * b[0];
  }
  // The vector is added without normalising, so a face counts by its area and a sliver hardly
  // tilts a normal it shares with a large face.
  for (std::uint16_t i : v)
    for (int c = 0; c < 3; ++c) normalSums[3 * std::size_t(i) + c] += n[c];
}

bool SortPolygons(const LwobObject& object, const std::vector<bool>& curves,
                  const std::vector<float>& positions, MeshParts& parts, std::string& error) {
  const std::size_t points = object.pointCount();
  for (std::size_t i = 0; i < object.polygons.size(); ++i) {
    const std::span<const std::uint16_t> v = object.polygonPoints(i);
    const std::int32_t surface = object.polygons[i].surface;
    // Checked before anything else uses the indices, since AddFace reads positions and writes
    // normal sums by them without a test of its own.
    const bool inRange =
        std::all_of(v.begin(), v.end(), [&](std::uint16_t p) { return p < points; });
    if (v.empty() || !inRange || surface < 1) {
      error = "polygon " + std::to_string(i) + " has no points, a point beyond the " +
              std::to_string(points) + " of the object or surface " + std::to_string(surface);
      return false;
    }
    // Grows to the highest surface number met: a first polygon on surface 3 makes three parts, and
    // those left empty produce no primitive. The reference below is taken afterwards because
    // resizing can move the parts.
    if (std::size_t(surface) > parts.surfaces.size()) parts.surfaces.resize(std::size_t(surface));
    SurfacePart& part = parts.surfaces[std::size_t(surface) - 1];
    if (v.size() == 1) {
      part.points.push_back(v[0]);
    } else if (v.size() == 2 || (!curves.empty() && curves[i])) {
      // A curve stays an open chain: points 4, 5, 6 give the segments 4-5 and 5-6 and nothing
      // joins 6 to 4. An empty curves list means that no polygon is a curve.
      for (std::size_t k = 0; k + 1 < v.size(); ++k)
        part.lines.insert(part.lines.end(), {v[k], v[k + 1]});
    } else {
      if (parts.normalSums.empty()) parts.normalSums.assign(3 * points, 0.0);
      AddFace(v, positions, part, parts.normalSums);
    }
  }
  return true;
}

// Unit normals from the sums; straight up where the faces give no direction.
std::vector<float> UnitNormals(const std::vector<double>& sums) {
  std::vector<float> out(sums.size());
  for (std::size_t i = 0; i + 2 < sums.size(); i += 3) {
    const double x = sums[i], y = sums[i + 1], z = sums[i + 2];
    const double length = std::sqrt(x * x + y * y + z * z);
    // The length is zero for points that only lines use and for faces that cancel out, and
    // infinite when the squares overflow. Dividing then would give no unit vector, which glTF
    // demands of every normal.
    const bool usable = length > 0.0 && std::isfinite(length);
    out[i] = usable ? float(x / length) : 0.0f;
    out[i + 1] = usable ? float(y / length) : 1.0f;
    out[i + 2] = usable ? float(z / length) : 0.0f;
  }
  return out;
}

}  // namespace

GltfBuilder::GltfBuilder() {
  model_.asset.version = "2.0";
  model_.asset.generator = "Thunderquill";
}

std::size_t GltfBuilder::startView() {
  // Rounds up to a multiple of four: 5 bytes become 8, and 8 stay 8. glTF wants accessor data
  // aligned to its component size, which is four bytes for floats and 32-bit indices.
  data_.resize((data_.size() + 3) / 4 * 4, 0);  // every view starts on a word
  return data_.size();
}

int GltfBuilder::endView(std::size_t start, int target) {
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = start;
  // The length is whatever was appended since startView(), so nothing else may write to data_
  // between the two calls.
  view.byteLength = data_.size() - start;
  view.target = target;
  model_.bufferViews.push_back(std::move(view));
  return int(model_.bufferViews.size() - 1);
}

int GltfBuilder::addFloats(const std::vector<float>& values, int type, int target, bool bounded) {
  const std::size_t width = std::size_t(tinygltf::GetNumComponentsInType(std::uint32_t(type)));
  const std::size_t start = startView();
  AppendLittleEndian(data_, values.data(), values.size());
  tinygltf::Accessor accessor;
  accessor.bufferView = endView(start, target);
  accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
  accessor.type = type;
  accessor.count = values.size() / width;
  // Bounds are kept per component: value i belongs to component i % width, so with three
  // components values[4] is the second point's y. glTF requires them for positions, while normals
  // go without.
  if (bounded && accessor.count > 0) {
    accessor.minValues.assign(values.begin(), values.begin() + std::ptrdiff_t(width));
    accessor.maxValues = accessor.minValues;
    for (std::size_t i = width; i < values.size(); ++i) {
      double& low = accessor.minValues[i % width];
      double& high = accessor.maxValues[i % width];
      low = std::min(low, double(values[i]));
      high = std::max(high, double(values[i]));
    }
  }
  model_.accessors.push_back(std::move(accessor));
  return int(model_.accessors.size() - 1);
}

int GltfBuilder::addIndices(const std::vector<std::uint32_t>& indices, std::size_t pointCount) {
  // 16 bits while every point number stays below 65535, the value a strip restart would mean.
  const bool shortIndices = pointCount <= 0xFFFF;
  const std::size_t start = startView();
  if (shortIndices) {
    // Narrowing loses nothing: SortPolygons has checked that each index is below pointCount, so
    // the highest possible here is 65534.
    const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
    AppendLittleEndian(data_, narrow.data(), narrow.size());
  } else {
    AppendLittleEndian(data_, indices.data(), indices.size());
  }
  tinygltf::Accessor accessor;
  accessor.bufferView = endView(start, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  accessor.componentType =
      shortIndices ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT : TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  accessor.type = TINYGLTF_TYPE_SCALAR;
  accessor.count = indices.size();
  model_.accessors.push_back(std::move(accessor));
  return int(model_.accessors.size() - 1);
}

int GltfBuilder::material(const LwobObject& object, std::int32_t surface) {
  // The surface number is at least 1 here, because the caller counts it up from the parts
  // SortPolygons made.
  const std::size_t s = std::size_t(surface) - 1;
  // A polygon on a surface SRFS does not name wears the host's default surface.
  const std::string name = s < object.surfaceNames.size() ? object.surfaceNames[s] : "Default";
  std::string chunk;
  for (const std::string& c : object.surfaceChunks)
    if (SurfaceChunkName(c) == name) {
      chunk = c;
      break;
    }
  // The key holds the chunk's bytes as well as the name. Objects that define a surface identically
  // share one material across meshes, while equal names with different definitions stay apart.
  const auto key = std::make_pair(name, chunk);
  if (const auto found = materials_.find(key); found != materials_.end()) return found->second;

  const SurfaceLook look = SurfaceLookOf(chunk);
  const auto& c = look.color;
  // glTF limits the emissive factor to 1, so brightness beyond that goes into the extension. A
  // luminosity of 0.4 gives glow 0.4 and no extension; 2.5 gives glow 1 and a strength of 2.5.
  const double glow = std::min(look.luminosity, 1.0);
  tinygltf::Material m;
  m.name = name;
  m.pbrMetallicRoughness.baseColorFactor = {c[0], c[1], c[2], 1.0};
  m.pbrMetallicRoughness.metallicFactor = 0.0;
  m.emissiveFactor = {c[0] * glow, c[1] * glow, c[2] * glow};
  m.doubleSided = true;  // a two-sided tube is an open ribbon
  if (look.luminosity > 1.0) {
    tinygltf::Value::Object strength;
    strength["emissiveStrength"] = tinygltf::Value(look.luminosity);
    m.extensions[kEmissiveStrength] = tinygltf::Value(std::move(strength));
    auto& used = model_.extensionsUsed;
    // The list may name an extension only once, however many materials use it.
    if (std::find(used.begin(), used.end(), kEmissiveStrength) == used.end())
      used.push_back(kEmissiveStrength);
  }
  model_.materials.push_back(std::move(m));
  return materials_[key] = int(model_.materials.size() - 1);
}

bool GltfBuilder::addObjectMesh(const LwobObject& object, const std::vector<bool>& curves,
                                const std::string& name, int& mesh, std::string& error) {
  // An object without polygons succeeds and leaves -1 here, since a glTF mesh needs at least one
  // primitive. The caller has to test for it before giving the mesh to a node.
  mesh = -1;
  if (!curves.empty() && curves.size() != object.polygons.size()) {
    error = "the curve flags do not match the " + std::to_string(object.polygons.size()) +
            " polygons of the object";
    return false;
  }
  if (object.polygons.empty()) return true;
  // JSON has no number for the bounds of a point that is not finite.
  const auto bad = std::find_if(object.points.begin(), object.points.end(),
                                [](float c) { return !std::isfinite(c); });
  if (bad != object.points.end()) {
    error = "point " + std::to_string((bad - object.points.begin()) / 3) +
            " has a coordinate that is not a finite number";
    return false;
  }
  const std::vector<float> positions = GltfPositions(object);
  MeshParts parts;
  // The last step that can fail; nothing has been added to the buffer or the model yet, so a
  // refused object leaves no trace in them.
  if (!SortPolygons(object, curves, positions, parts, error)) return false;

  const std::size_t points = object.pointCount();
  const int position = addFloats(positions, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
  const int normal = parts.normalSums.empty()
                         ? -1
                         : addFloats(UnitNormals(parts.normalSums), TINYGLTF_TYPE_VEC3,
                                     TINYGLTF_TARGET_ARRAY_BUFFER, false);
  tinygltf::Mesh out;
  out.name = name;
  for (std::size_t s = 0; s < parts.surfaces.size(); ++s) {
    const SurfacePart& part = parts.surfaces[s];
    const std::pair<const std::vector<std::uint32_t>*, int> modes[] = {
        {&part.lines, TINYGLTF_MODE_LINE},
        {&part.triangles, TINYGLTF_MODE_TRIANGLES},
        {&part.points, TINYGLTF_MODE_POINTS}};
    // A primitive has a single mode, so a surface with both curves and faces becomes two
    // primitives with the same material.
    for (const auto& [indices, mode] : modes) {
      if (indices->empty()) continue;
      tinygltf::Primitive primitive;
      primitive.mode = mode;
      primitive.attributes["POSITION"] = position;
      // normal cannot be -1 here: triangles come only from AddFace, and normalSums is filled
      // before its first call.
      if (mode == TINYGLTF_MODE_TRIANGLES) primitive.attributes["NORMAL"] = normal;
      primitive.indices = addIndices(*indices, points);
      primitive.material = material(object, std::int32_t(s + 1));
      out.primitives.push_back(std::move(primitive));
    }
  }
  model_.meshes.push_back(std::move(out));
  mesh = int(model_.meshes.size() - 1);
  return true;
}

int GltfBuilder::addNode(tinygltf::Node node) {
  model_.nodes.push_back(std::move(node));
  return int(model_.nodes.size() - 1);
}

bool GltfBuilder::write(const std::vector<int>& roots, GltfForm form, std::string& bytes,
                        std::string& error) {
  tinygltf::Scene scene;
  scene.nodes = roots;
  model_.scenes = {std::move(scene)};
  model_.defaultScene = 0;
  // A model with nothing in its buffer has no buffer: glTF refuses an empty one.
  if (data_.empty()) {
    model_.buffers.clear();
  } else {
    model_.buffers.resize(1);
    // Moved to avoid a second copy of what may be a large buffer. Views added after this would
    // count their offsets from an emptied data_, so the model must be complete by now.
    model_.buffers[0].data = std::move(data_);
  }
  std::ostringstream out;
  tinygltf::TinyGLTF writer;
  // The last two arguments are indentation and binary form, so exactly one is set for either form.
  // Written to a stream, the text form carries its buffer inside the JSON as a data URI.
  if (!writer.WriteGltfSceneToStream(&model_, out, form == GltfForm::Text,
                                     form == GltfForm::Binary)) {
    error = "the glTF library could not write the model";
    return false;
  }
  bytes = std::move(out).str();
  return true;
}

}  // namespace tqhost
