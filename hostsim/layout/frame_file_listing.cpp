#include "frame_file_listing.h"

#include <filesystem>

#include "frame_file_names.h"

namespace tqhost {

std::vector<FrameFile> ListFrameFiles(const std::string& folder,
                                      const std::vector<std::string>& stems,
                                      std::string_view extension, std::error_code& failed) {
  std::vector<FrameFile> found;
  failed.clear();
  for (std::filesystem::directory_iterator it(folder, failed), end; !failed && it != end;
       it.increment(failed)) {
    std::error_code unknown;  // what cannot be looked at is no frame file
    if (!it->is_regular_file(unknown)) continue;
    const std::string name = it->path().filename().string();
    for (std::size_t i = 0; i < stems.size(); ++i) {
      std::int32_t frame = 0;
      // The frame's digits hold no '.', so a name is the frame file of one stem at most.
      if (ParseFrameFileName(name, stems[i], extension, frame)) {
        found.push_back({name, it->path().string(), i, frame});
        break;
      }
    }
  }
  return found;
}

}  // namespace tqhost
