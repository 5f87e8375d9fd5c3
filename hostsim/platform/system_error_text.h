// The system's text for the calling thread's last Win32 error, without its line break.
#pragma once

#include <string>

namespace tqhost {

std::string LastErrorText();

}  // namespace tqhost
