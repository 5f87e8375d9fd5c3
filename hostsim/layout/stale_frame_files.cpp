/*
 * Lists a folder's frame files for the given stems and keeps, sorted, the names that the ranges
 * and digit count would not produce.
 */
#include "stale_frame_files.h"

#include <algorithm>

#include "frame_file_listing.h"
#include "frame_file_names.h"

namespace tqhost {

std::vector<std::string> StaleFrameFiles(const std::string& folder,
                                         const std::vector<std::string>& stems,
                                         const std::vector<FrameRange>& written, int digits,
                                         const char* extension, std::string& error) {
  std::vector<std::string> stale;
  // The caller's error text is written only on a failure and is never cleared here.
  std::error_code failed;
  for (const FrameFile& file : ListFrameFiles(folder, stems, extension, failed)) {
    const bool inRun = std::any_of(written.begin(), written.end(), [&](const FrameRange& r) {
      // Widened to 64 bits so that the subtraction cannot overflow; a range 10 to 20 by 5 covers
      // 15 (offset 5) but not 12 (offset 2).
      const std::int64_t offset = std::int64_t(file.frame) - r.first;
      return file.frame >= r.first && file.frame <= r.last && r.step > 0 && offset % r.step == 0;
    });
    // Rebuilding the name catches a covered frame whose number is written with other digits.
    if (!inRun || file.name != FrameFileName(stems[file.stem], file.frame, digits, extension))
      stale.push_back(file.name);
  }
  // A missing folder holds nothing stale.
  if (failed && failed != std::errc::no_such_file_or_directory)
    error = folder + ": " + failed.message();
  std::sort(stale.begin(), stale.end());
  return stale;
}

}  // namespace tqhost
