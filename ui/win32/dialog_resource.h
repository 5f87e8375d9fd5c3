// BuildDialogResource: a dialog template as the platform's in-memory dialog resource (a
// DLGTEMPLATE followed by its DLGITEMTEMPLATEs), made from the same template data the
// headless backend reads, so ids, captions, positions, sizes and styles have one source.
// The words are ready for DialogBoxIndirectParam: 16-bit, with every item on a 32-bit
// boundary of the vector's data. An icon control names its image by resource id; when
// hasIcon says the module has no such icon the control is made without an image rather
// than failing the whole dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "dialog_template.h"

namespace tq::ui {

using DialogResource = std::vector<std::uint32_t>;  // 32-bit words keep the alignment

DialogResource BuildDialogResource(const DialogTemplate& dialogTemplate,
                                   const std::function<bool(int resourceId)>& hasIcon);

// The window style and class atom a control kind and its styles stand for.
std::uint32_t ControlWindowStyle(const ControlTemplate& control);
std::uint16_t ControlClassAtom(ControlKind kind);

}  // namespace tq::ui
