// CheckLayout: compares a shown dialog window with the template it was built from: the
// dialog's size and font, and for every control in order its window class, id, position
// and size in dialog units, style bits and (for buttons and group boxes) caption. Gives
// one line per difference; none when the window is what the template says.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "dialog_template.h"

namespace tqtest {

std::vector<std::string> CheckLayout(HWND dialog, const tq::ui::DialogTemplate& dialogTemplate);

}  // namespace tqtest
