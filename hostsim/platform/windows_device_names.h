// Windows opens a device, not a file, for a path any part of which is one of its device names
// (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, CONIN$, CONOUT$, CLOCK$), in any letter
// case and whatever extension or trailing blanks follow it: "nul.lwo" writes nowhere and
// "sub\CON.srf" reads the console, waiting for it. A name from someone else's scene must
// therefore never reach Windows' file calls as such.
#pragma once

#include <string_view>

namespace tqhost {

// Whether a part of path (split at '/' and '\') names a Windows device.
bool NamesWindowsDevice(std::string_view path);

}  // namespace tqhost
