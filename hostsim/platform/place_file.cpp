#include "place_file.h"

#include <filesystem>
#include <system_error>

#include "file_io.h"

namespace tqhost {

namespace {

// The last part of a path, without making a path of it: most placements never need one.
std::string_view NameOf(std::string_view path) {
#ifdef _WIN32
  const std::size_t cut = path.find_last_of("/\\:");
#else
  const std::size_t cut = path.rfind('/');
#endif
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Letter case is ignored: on a file system that ignores it too, the names are one.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

Placement PlaceFile(const std::string& from, const std::string& to, std::string_view bytes,
                    std::string& why, Source source) {
  namespace fs = std::filesystem;
  // Already there under that name: a rename onto the same file would leave the link behind.
  // from is a file just renamed into place, so no other name links to it yet: only a name
  // that matches from's (ignoring case, for file systems that do) can be it, and only then is
  // the file system asked.
  if (SameName(NameOf(from), NameOf(to))) {
    if (fs::path(from).lexically_normal() == fs::path(to).lexically_normal())
      return Placement::Linked;
    std::error_code same;
    if (fs::equivalent(from, to, same)) return Placement::Linked;
  }
  std::error_code moved;
  if (source == Source::Move && (fs::rename(from, to, moved), !moved)) return Placement::Moved;
  // One name per output file: the output folder's claims keep other runs off its frames.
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
