#include <windows.h>

#include <commdlg.h>

#include <vector>

#include "native_file_request.h"

namespace tqhost {

std::string AskForFile(const std::string& title, const std::string& filter,
                       const std::string& folder) {
  // Pairs of description and pattern, each ended by a zero, the list by another.
  std::string filters;
  if (!filter.empty()) filters += filter + '\0' + filter + '\0';
  filters += std::string("All files (*.*)") + '\0' + "*.*" + '\0';
  std::vector<char> file(4 * MAX_PATH, '\0');
  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = GetActiveWindow();
  request.lpstrFilter = filters.c_str();
  request.lpstrFile = file.data();
  request.nMaxFile = DWORD(file.size());
  request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  request.lpstrTitle = title.c_str();
  // Settings files are saved through the same request, so a new name is taken as well.
  request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  if (!GetOpenFileNameA(&request)) return "";
  return file.data();
}

}  // namespace tqhost
