// AskForFile: the platform's own file dialog, for a host whose module shows the platform's
// own dialogs: opens above the active window with the title, a filter such as "*.srf"
// (empty: every file) and the folder to start in, and lets the person pick an existing file
// or type a new name. Gives the chosen file's full name, or "" when cancelled, and always
// "" where the platform has no such dialog (everywhere but Windows).
#pragma once

#include <string>

namespace tqhost {

std::string AskForFile(const std::string& title, const std::string& filter,
                       const std::string& folder);

}  // namespace tqhost
