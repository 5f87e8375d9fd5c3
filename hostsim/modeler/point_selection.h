// The points `bolt --select` runs on: "FILE" takes every point of the object file, all
// selected in file order; "FILE:LIST" selects only the listed points, in the order listed,
// LIST being point numbers from 0 and ranges A-B separated by commas ("0,3,7-9"; "9-7" runs
// down). A FILE whose whole name exists is taken as it is, colon and all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lwob_file.h"
#include "modeler_mesh.h"

namespace tqhost {

struct PointSelection {
  std::string file;
  bool all = true;
  std::vector<std::uint32_t> points;  // when not all: the listed points, in order
};

// False with a message when the list is malformed.
bool ParsePointSelection(const std::string& text, PointSelection& out, std::string& error);

// The object as the command's mesh with the selection applied. False with a message naming
// the point when the object has a point that is not finite, or the selection names a point
// the object lacks or one point twice.
bool SelectPoints(const LwobObject& object, const PointSelection& selection, Mesh& mesh,
                  std::string& error);

}  // namespace tqhost
