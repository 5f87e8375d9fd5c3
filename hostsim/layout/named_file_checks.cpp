/*
 * Reports named files that are not regular files, looking only at their file system status.
 * CheckNamedFileKinds takes names from the scene's block text plus two fixed files, while
 * CheckLoadedSurfaceKinds takes them from blocks the module has loaded. Both resolve names against
 * the working folder and let SpecialFileKind judge them, an empty kind meaning nothing to report.
 */
#include "named_file_checks.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "block_keys.h"
#include "saved_targets.h"
#include "text_scanner.h"
#include "windows_device_names.h"

namespace tqhost {

namespace {

namespace fs = std::filesystem;

std::string_view TrimTrailing(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A relative name lands inside the folder; an absolute one replaces it, as path joining does.
std::string InFolder(const std::string& folder, const std::string& name) {
  return (fs::path(folder) / fs::path(name)).string();
}

// from is put into the message right after the name to say where it came from, or is empty.
void CheckSurface(const std::string& name, const std::string& workFolder, const std::string& file,
                  int line, const char* from, HostWarnings& out) {
  const std::string kind = SpecialFileKind(InFolder(workFolder, name));
  if (!kind.empty())
    out.push_back({file, line,
                   "surface file '" + name + "'" + from + " is " + kind +
                       ", not a file: the module would wait on it or read nothing sound"});
}

}  // namespace

std::string SpecialFileKind(const std::string& path) {
#ifdef _WIN32
  // Windows opens the device whatever stands in the folder.
  if (NamesWindowsDevice(path)) return "a device";
#endif
  // With an error code, status does not throw; a path that is missing or cannot be examined falls
  // to the default and gives "".
  std::error_code ec;
  switch (fs::status(path, ec).type()) {
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::character:
    case fs::file_type::block:
      return "a device";
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "";
  }
}

std::vector<NamedSurface> SceneSurfaceNames(const Scene& scene) {
  std::vector<NamedSurface> out;
  const std::size_t limit = FindBlockKey("Surface")->textLimit;
  for (const SceneItem& item : scene.items(LW_ITEM_OBJECT)) {
    std::string key;
    for (std::size_t i = 0; i < item.handlerBlock.size(); ++i) {
      tq::TextScanner scanner(item.handlerBlock[i]);
      if (!scanner.readWord(key)) continue;
      if (key == "End") break;
      if (key != "Surface") continue;
      // The cut comes before the trim, so a blank left at the cut goes too: with a limit of 127, a
      // value whose 127th character is a space ends up 126 long.
      const std::string_view value = TrimTrailing(scanner.restOfLine().substr(0, limit));
      // The line list can be shorter than the block, for instance after saveScene has cleared it;
      // such lines count as 0.
      const int line = i < item.handlerBlockLines.size() ? item.handlerBlockLines[i] : 0;
      if (!value.empty()) out.push_back({std::string(value), line});
    }
  }
  return out;
}

HostWarnings CheckNamedFileKinds(const Scene& scene, const std::string& file,
                                 const std::string& workFolder) {
  HostWarnings out;
  for (const char* own : {"default.tqo", "default.tgt"}) {
    const std::string path = InFolder(workFolder, own);
    if (const std::string kind = SpecialFileKind(path); !kind.empty())
      out.push_back({path, 0,
                     std::string("the module's ") + own + " is " + kind +
                         ", not a file: the module would wait on it or read nothing sound"});
  }
  // A surface named on several lines is reported for each, so every finding points at its own
  // line.
  for (const NamedSurface& surface : SceneSurfaceNames(scene))
    CheckSurface(surface.name, workFolder, file, surface.line, "", out);
  return out;
}

HostWarnings CheckLoadedSurfaceKinds(const std::vector<std::vector<std::string>>& loaded,
                                     const std::string& file, const std::string& workFolder) {
  HostWarnings out;
  std::set<std::string> seen;
  for (const auto& block : loaded)
    for (const SavedTarget& t : SavedTargets(block))
      if (!t.surface.empty() && seen.insert(t.surface).second)
        CheckSurface(t.surface, workFolder, file, 0, " (from default.tgt)", out);
  return out;
}

}  // namespace tqhost
