#include "place_file.h"

#include <filesystem>
#include <system_error>

#include "core/file_io.h"

namespace tqhost {

Placement PlaceFile(const std::string& from, const std::string& to, std::string_view bytes,
                    std::string& why) {
  namespace fs = std::filesystem;
  // Already there under that name: a rename onto the same file would leave the link behind.
  std::error_code same;
  if (fs::path(from).lexically_normal() == fs::path(to).lexically_normal() ||
      fs::equivalent(from, to, same))
    return Placement::Linked;
  // One name per output file: the output folder's lock keeps other runs away from it.
  const std::string temp = to + kPlaceSuffix;
  std::error_code ec;
  fs::create_hard_link(from, temp, ec);
  if (ec == std::errc::file_exists) {
    // Left by a run that stopped between link and rename.
    std::error_code ignored;
    fs::remove(temp, ignored);
    ec.clear();
    fs::create_hard_link(from, temp, ec);
  }
  if (!ec) {
    fs::rename(temp, to, ec);
    if (!ec) return Placement::Linked;
    // A folder at to, say: the copy below meets the same refusal and gives its reason.
    std::error_code ignored;
    fs::remove(temp, ignored);
  }
  return tq::ReplaceFile(to, bytes, tq::FileMode::Binary, why, tq::Flush::NotNow)
             ? Placement::Copied
             : Placement::Failed;
}

}  // namespace tqhost
