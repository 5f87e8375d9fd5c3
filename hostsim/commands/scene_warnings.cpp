/*
 * Collects the carriers' saved blocks from the session for the surface checks, and prints warnings
 * of either kind.
 */
#include "scene_warnings.h"

#include <set>
#include <vector>

#include "surface_checks.h"

namespace tqhost {

HostWarnings LoadedSurfaceWarnings(LayoutSession& session, const std::string& sceneFile,
                                   const BlockCheck& blocks) {
  std::vector<std::vector<std::string>> loaded;
  for (LWItemID object : session.carriers()) loaded.push_back(session.saveBlock(object));
  return CheckSurfaces(session.host().scene(), sceneFile, blocks.objects, loaded);
}

void PrintHostWarnings(const HostWarnings& warnings, std::FILE* to, bool verbose) {
  std::set<std::string> explained;
  for (const HostWarning& w : warnings) {
    std::fprintf(to, "%s\n", FormatHostWarning(w).c_str());
    // insert reports true only for a new text, so a detail shared by three warnings is printed
    // under the first alone.
    if (verbose && !w.detail.empty() && explained.insert(w.detail).second)
      std::fprintf(to, "  (%s)\n", w.detail.c_str());
  }
}

}  // namespace tqhost
