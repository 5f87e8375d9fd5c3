#include "surface_checks.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "file_kind.h"
#include "iff_chunk_reader.h"
#include "name_list.h"
#include "named_file_checks.h"
#include "object_name_checks.h"
#include "saved_targets.h"
#include "surface_bounds.h"

namespace tqhost {

namespace {

std::string ItemName(const Scene& scene, LWItemID item) {
  if (const SceneItem* found = scene.find(item)) return found->name;
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", unsigned(item));
  return hex;
}

// Why the file cannot be a surface file at all, or "": what the module's read of it tells
// only as no surface.
std::string FileProblem(const std::string& path) {
  // Never opened: a FIFO would keep this check waiting.
  if (const std::string kind = SpecialFileKind(path); !kind.empty())
    return "is " + kind + ", not a file";
  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"),
                                                          std::fclose);
  if (!f) return std::string("cannot be read (") + std::strerror(errno) + ")";
  // Enough of the file to tell the project's other kinds of file by their first words.
  char head[4096];
  const std::size_t got = std::fread(head, 1, sizeof head, f.get());
  if (const std::string other = OtherKindOfFile({head, got}, FileKind::Surface); !other.empty())
    return "is " + other;
  if (got < 12 || std::memcmp(head, "FORM", 4) != 0)
    return "is not an IFF file (it does not begin with FORM)";
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return "cannot be read (it cannot be searched)";
  const long size = std::ftell(f.get());
  if (size < 0) return "cannot be read (its size is unknown)";
  if (std::uint64_t(size) > tq::kMaxSurfaceFileBytes)
    return "is larger than a surface file can be (" + std::to_string(size) + " bytes, at most " +
           std::to_string(tq::kMaxSurfaceFileBytes) + ")";
  return "";
}

// Where the module looks for a relative name when the working folder is not the one the
// command started in, and why such a name that leaves it was not copied into it.
std::string LookedFor(const std::string& name, const std::string& workShown) {
  if (workShown.empty() || std::filesystem::path(name).has_root_path()) return "";
  const std::string path = (std::filesystem::path(workShown) / name).generic_string();
  if (!NameLeavesFolder(name)) return " (looked for at " + path + ")";
  return " (looked for at " + path +
         ": a name leading out of the working folder is not copied into it)";
}

}  // namespace

std::string SurfaceFileProblem(const std::string& path) {
  if (std::string problem = FileProblem(path); !problem.empty()) return problem;
  // The chunks as the module reads them, so that the SURF chunk found is the one it takes.
  tq::IffChunkReader reader;
  if (!reader.ReadChunks(path, tq::kMaxSurfaceFileBytes))
    return "cannot be read (it changed while it was checked)";
  bool found = false;
  const std::string_view surf = reader.FindChunk("SURF", found);
  if (!found) return "has no SURF chunk";
  if (surf.size() > tq::kMaxSurfaceChunkBytes)
    return "is damaged: its SURF chunk holds " + std::to_string(surf.size()) +
           " bytes, more than any surface description (at most " +
           std::to_string(tq::kMaxSurfaceChunkBytes) + ")";
  return "";
}

HostWarnings CheckSurfaces(const Scene& scene, const std::string& file,
                           const std::vector<BlockTargets>& objects,
                           const std::vector<std::vector<std::string>>& loaded,
                           const std::string& workShown) {
  HostWarnings out;
  std::vector<std::vector<SavedTarget>> targets;
  bool anySurface = false;
  for (const auto& block : loaded) {
    targets.push_back(SavedTargets(block));
    for (const SavedTarget& t : targets.back()) anySurface = anySurface || !t.surface.empty();
  }
  std::map<std::string, std::string> problems;
  for (std::size_t i = 0; i < targets.size() && i < objects.size(); ++i) {
    const BlockTargets& lines = objects[i];
    const SceneItem* object = scene.find(lines.object);
    const int pluginLine = object ? object->handlerLine : 0;
    // The module saves its targets in the order of the file it loaded them from.
    const bool mapped = lines.targetLines.size() == targets[i].size();
    std::vector<std::string> bare;
    for (std::size_t k = 0; k < targets[i].size(); ++k) {
      const SavedTarget& t = targets[i][k];
      const std::string name = ItemName(scene, t.item);
      if (t.surface.empty()) {
        bare.push_back(name);
        continue;
      }
      auto found = problems.find(t.surface);
      if (found == problems.end())
        found = problems.emplace(t.surface, SurfaceFileProblem(t.surface)).first;
      if (found->second.empty()) continue;
      const std::size_t n = k;
      const int surfaceLine = mapped ? lines.surfaceLines[n] : 0;
      const int line = surfaceLine ? surfaceLine : mapped ? lines.targetLines[n] : pluginLine;
      out.push_back({file, line,
                     "surface file '" + t.surface + "'" +
                         (surfaceLine ? "" : " (from default.tgt)") +
                         LookedFor(t.surface, workShown) + " " + found->second + ": the bolts to " +
                         name + " wear the surface 'Default' without a description"});
    }
    if (anySurface && !bare.empty())
      out.push_back(
          {file, pluginLine,
           "'" + (object ? object->name : std::string("?")) + "': " + NameList(bare, " and ") +
               (bare.size() == 1 ? " has" : " have") + " no Surface; " +
               (bare.size() == 1 ? "it wears" : "they wear") + " the latest strike's",
           true,
           "a target without a Surface wears the surface of the strike before it, of any target "
           "of any object, also from an earlier frame; the module strikes a block's "
           "targets from the last to the first"});
  }
  return out;
}

}  // namespace tqhost
