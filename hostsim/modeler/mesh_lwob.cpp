/*
 * Turns a Mesh into the flat arrays of an LwobObject and back. On the way out, polygons are walked
 * once: each one looks up or creates its surface number, then appends its vertices to one shared
 * list. On the way in, the same 1-based surface numbers are resolved to names again. Polygon kinds
 * and flags do not survive the trip.
 */
#include "mesh_lwob.h"

#include <map>

namespace tqhost {

bool MeshToLwob(const Mesh& mesh, LwobObject& object, std::string& error) {
  // Vertices are narrowed to 16 bits further down, so the highest usable point number is 65535; a
  // larger mesh would silently wrap there.
  if (mesh.points.size() > 65536) {
    error = "the mesh has " + std::to_string(mesh.points.size()) +
            " points; an LWOB file can number at most 65536";
    return false;
  }
  // Built aside and moved into the caller's object at the end, so a failed conversion leaves that
  // object untouched.
  LwobObject out;
  out.points.reserve(mesh.points.size() * 3);
  for (const MeshPoint& p : mesh.points)
    for (double c : p.position) out.points.push_back(float(c));

  std::map<std::string, std::int32_t> surfaceNumber;
  out.polygons.reserve(mesh.polygons.size());
  for (const MeshPolygon& poly : mesh.polygons) {
    // An unnamed surface and one really called "Default" share a single number and chunk.
    const std::string name = poly.surface.empty() ? kDefaultSurfaceName : poly.surface;
    auto found = surfaceNumber.find(name);
    if (found == surfaceNumber.end()) {
      if (out.surfaceNames.size() >= 0x7FFF) {
        error = "the mesh uses more surfaces than an LWOB file can number";
        return false;
      }
      out.surfaceNames.push_back(name);
      auto chunk = mesh.surfaceChunks.find(name);
      out.surfaceChunks.push_back(chunk != mesh.surfaceChunks.end() ? chunk->second
                                                                    : MinimalSurfaceChunk(name));
      // The size is read after the push, so numbers start at 1.
      found = surfaceNumber.emplace(name, std::int32_t(out.surfaceNames.size())).first;
    }
    // The start is taken before this polygon's vertices are appended: polygons of 4 and 3 vertices
    // start at 0 and 4.
    out.polygons.push_back(
        {std::uint32_t(out.vertices.size()), std::uint32_t(poly.vertices.size()), found->second});
    for (std::uint32_t v : poly.vertices) out.vertices.push_back(std::uint16_t(v));
  }
  object = std::move(out);
  return true;
}

std::vector<bool> CurvePolygons(const Mesh& mesh) {
  std::vector<bool> curves;
  curves.reserve(mesh.polygons.size());
  for (const MeshPolygon& poly : mesh.polygons) curves.push_back(poly.kind == PolygonKind::Curve);
  return curves;
}

Mesh LwobToMesh(const LwobObject& object, bool selected) {
  Mesh mesh;
  mesh.points.resize(object.pointCount());
  for (std::size_t i = 0; i < mesh.points.size(); ++i) {
    for (std::size_t k = 0; k < 3; ++k) mesh.points[i].position[k] = object.points[3 * i + k];
    mesh.points[i].selected = selected;
  }
  for (std::size_t i = 0; i < object.polygons.size(); ++i) {
    const LwobPolygon& lp = object.polygons[i];
    const std::span<const std::uint16_t> vertices = object.polygonPoints(i);
    MeshPolygon poly;
    poly.vertices.assign(vertices.begin(), vertices.end());
    // A number outside 1 to the count of names leaves the surface empty, which is the host's
    // default.
    if (lp.surface >= 1 && std::size_t(lp.surface) <= object.surfaceNames.size())
      poly.surface = object.surfaceNames[std::size_t(lp.surface) - 1];
    mesh.polygons.push_back(std::move(poly));
  }
  for (const std::string& chunk : object.surfaceChunks)
    mesh.surfaceChunks[SurfaceChunkName(chunk)] = chunk;
  return mesh;
}

}  // namespace tqhost
