/*
 * Has the system format the last error code, falling back to the number, as in "error 5".
 */
#include <windows.h>

#include "system_error_text.h"

namespace tqhost {

std::string LastErrorText() {
  // Read first, since the calls below may change it.
  const DWORD code = GetLastError();
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result = n && text ? std::string(text, n) : "error " + std::to_string(code);
  // The system allocated this buffer, so LocalFree must release it once copied.
  if (text) LocalFree(text);
  while (!result.empty() &&
         (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
    result.pop_back();
  return result;
}

}  // namespace tqhost
