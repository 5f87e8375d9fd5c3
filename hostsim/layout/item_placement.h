// The placement of an item's object at a frame, as the previews and the designer's scene view
// draw it: local x, y, z along the item's right, up and forward axes at that frame
// (item_motion.h), then moved to its position there.
#pragma once

#include "matrix4x3.h"
#include "scene.h"

namespace tqhost {

tq::Matrix4x3 ItemPlacement(const SceneItem& item, double frame);

}  // namespace tqhost
