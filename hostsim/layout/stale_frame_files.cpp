#include "stale_frame_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "frame_file_names.h"

namespace tqhost {

std::vector<std::string> StaleFrameFiles(const std::string& folder,
                                         const std::vector<std::string>& stems,
                                         const FrameRange& range, int digits, const char* extension,
                                         std::string& error) {
  std::vector<std::string> stale;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    if (ec != std::errc::no_such_file_or_directory) error = folder + ": " + ec.message();
    return stale;
  }
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) {
      error = folder + ": " + ec.message();
      break;
    }
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    for (const std::string& stem : stems) {
      std::int32_t frame = 0;
      if (!ParseFrameFileName(name, stem, extension, frame)) continue;
      const std::int64_t offset = std::int64_t(frame) - range.first;
      const bool inRun =
          frame >= range.first && frame <= range.last && range.step > 0 && offset % range.step == 0;
      if (!inRun || name != FrameFileName(stem, frame, digits, extension)) stale.push_back(name);
      break;
    }
  }
  std::sort(stale.begin(), stale.end());
  return stale;
}

}  // namespace tqhost
