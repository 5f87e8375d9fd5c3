// Turning object files into preview drawings: every polygon's edges (a two-point polygon is
// one segment, a larger one a closed outline) in the colour of its surface's COLR, moved by
// the item's placement (local x, y, z along the item's right, up and forward axes, then its
// position: item_placement.h). Segments beyond kMaxPreviewSegments in the drawing are
// counted, not drawn. A file read into an object and the same file's checked chunks draw
// the same segments.
#pragma once

#include <string>
#include <string_view>

#include "lwob_file.h"
#include "matrix4x3.h"
#include "preview_drawing.h"
#include "surface_color.h"

namespace tqhost {

void AppendObjectDrawing(const LwobObject& object, const tq::Matrix4x3& placement,
                         PreviewDrawing& drawing);
void AppendObjectDrawing(const LwobChunks& chunks, const tq::Matrix4x3& placement,
                         PreviewDrawing& drawing);

}  // namespace tqhost
