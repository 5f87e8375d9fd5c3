// Conversions between the host's Mesh and an LWOB object. LWOB has no curve type, so curves
// go out as polygons through their points, like faces and quads. Surfaces are listed in the
// order polygons first use them; the default surface ("") is written as "Default". A surface
// whose SURF bytes the mesh holds keeps them; any other gets a chunk naming it only.
#pragma once

#include <string>
#include <vector>

#include "lwob_file.h"
#include "modeler_mesh.h"

namespace tqhost {

inline constexpr const char* kDefaultSurfaceName = "Default";

// False with a message when the mesh cannot be numbered in 16 bits (more than 65536 points)
// or has more surfaces than a polygon record can number.
bool MeshToLwob(const Mesh& mesh, LwobObject& object, std::string& error);

// Whether each polygon of the object MeshToLwob makes is a curve, in its order: the object
// file cannot say so, a glTF file can.
std::vector<bool> CurvePolygons(const Mesh& mesh);

// The object's points (all with the given selection), its polygons as faces on their named
// surfaces, and its SURF chunks by the names they start with.
Mesh LwobToMesh(const LwobObject& object, bool selected);

}  // namespace tqhost
