// Mesh: the Modeler host's object in memory, one layer. Points carry a selection flag;
// polygons are faces (any vertex count), quads (the side faces a mesh edit adds four points
// at a time) or open curves, each with its surface name ("" for the host's default surface)
// and the flags the module gave. Vertices are point numbers, valid below points.size().
// Surfaces taken over from a loaded object keep their SURF chunk bytes by name. A person
// selects points in an order: when selectionOrder names points, a scan reports them first,
// in that order, then the other points in theirs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tqhost {

struct MeshPoint {
  double position[3] = {0.0, 0.0, 0.0};
  bool selected = false;
};

enum class PolygonKind { Face, Quad, Curve };

struct MeshPolygon {
  PolygonKind kind = PolygonKind::Face;
  std::vector<std::uint32_t> vertices;
  std::string surface;
  std::int32_t flags = 0;
};

struct Mesh {
  std::vector<MeshPoint> points;
  std::vector<MeshPolygon> polygons;
  std::map<std::string, std::string> surfaceChunks;  // SURF data by surface name
  std::vector<std::uint32_t> selectionOrder;         // selected points, as they were picked

  std::size_t count(PolygonKind kind) const {
    std::size_t n = 0;
    for (const MeshPolygon& p : polygons) n += p.kind == kind ? 1 : 0;
    return n;
  }
};

}  // namespace tqhost
