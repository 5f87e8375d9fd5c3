// ListFrameFiles: the frame files of a render's objects that a folder holds, for what reads a
// render back (the designer) and what finds an earlier run's files (stale_frame_files.h): its
// regular files named <stem>.<frame><extension> for one of the stems (frame_file_names.h),
// whatever their number of digits, in the folder's own order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tqhost {

struct FrameFile {
  std::string name;      // without the folder
  std::string path;      // the folder and the name
  std::size_t stem = 0;  // of stems
  std::int32_t frame = 0;
};

// failed is the system's error when the folder cannot be opened or read on (a missing folder
// included); the files listed before a failure are still given.
std::vector<FrameFile> ListFrameFiles(const std::string& folder,
                                      const std::vector<std::string>& stems,
                                      std::string_view extension, std::error_code& failed);

}  // namespace tqhost
