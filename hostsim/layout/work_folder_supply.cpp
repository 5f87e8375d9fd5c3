#include "work_folder_supply.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "bolt_file.h"
#include "file_io.h"
#include "module_state.h"
#include "name_list.h"
#include "named_file_checks.h"
#include "object_name_checks.h"
#include "surface_bounds.h"

namespace tqhost {

namespace {

namespace fs = std::filesystem;

// The module's bound on default.tgt (its settings reader, which the host cannot include).
constexpr std::size_t kMaxTargetSettingsBytes = 64u << 10;

struct ReadName {
  std::string name;
  std::size_t bound = 0;
};

std::string Shown(const std::string& folder, const std::string& name) {
  return (fs::path(folder) / name).generic_string();
}

// Where a run without --workdir would read name: the start folder, else the scene's.
bool FindSource(const std::string& name, const SupplyFolders& folders, SuppliedFile& source) {
  for (const auto& [folder, shown] :
       {std::pair{folders.start, std::string(".")}, std::pair{folders.scene, folders.sceneShown}}) {
    std::error_code ec;
    if (!fs::exists(fs::path(folder) / name, ec)) continue;
    source = {name, (fs::path(folder) / name).string(), shown, ""};
    return true;
  }
  return false;
}

// Why the folders on the way to name inside work cannot be made without leaving it (a link,
// or something not a folder), or "". Parts still missing are fine: they will be made.
std::string WayProblem(const std::string& work, const std::string& name,
                       const std::string& workShown) {
  fs::path at = work;
  fs::path shown = workShown;
  for (const fs::path& part : fs::path(name).parent_path()) {
    at /= part;
    shown /= part;
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(at, ec).type();
    if (type == fs::file_type::not_found) return "";
    if (type == fs::file_type::symlink)
      return shown.generic_string() + " is a symbolic link, which is not followed";
    if (type != fs::file_type::directory) return shown.generic_string() + " is not a folder";
  }
  return "";
}

// One file that the working folder has, compared with its source; or planned for copying.
void PlanFile(const ReadName& file, const SupplyFolders& folders, WorkFolderSupply& out) {
  SuppliedFile source;
  if (NameLeavesFolder(file.name) || !FindSource(file.name, folders, source)) return;
  const std::string here = Shown(folders.workShown, file.name);
  const std::string there = Shown(source.shown, file.name);
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(fs::path(folders.work) / file.name, ec).type();
  if (type != fs::file_type::not_found) {
    // Read as the module reads it, through a link too; only regular files are read at all.
    std::string mine, theirs;
    if (tq::ReadWholeFile((fs::path(folders.work) / file.name).string(), mine, file.bound) &&
        tq::ReadWholeFile(source.from, theirs, file.bound) && mine != theirs)
      out.warnings.push_back(
          {here, 0, "differs from " + there + ": the module reads the working folder's"});
    return;
  }
  if (const std::string way = WayProblem(folders.work, file.name, folders.workShown);
      !way.empty()) {
    out.warnings.push_back({here, 0, "not copied from " + there + ": " + way});
    return;
  }
  std::string why;
  if (const std::string kind = SpecialFileKind(source.from); !kind.empty())
    why = "it is " + kind + ", not a file";
  else if (!tq::ReadWholeFile(source.from, source.bytes, file.bound, why))
    why = "cannot be read (" + why + ")";
  if (!why.empty())
    out.warnings.push_back({there, 0, "not copied into " + folders.workShown + ": " + why});
  else
    out.copies.push_back(std::move(source));
}

// The folders on the way to name made inside work, none through a link.
bool MakeWay(const SupplyFolders& folders, const std::string& name, std::string& error) {
  fs::path at = folders.work;
  fs::path shown = folders.workShown;
  for (const fs::path& part : fs::path(name).parent_path()) {
    at /= part;
    shown /= part;
    std::error_code ec;
    fs::create_directory(at, ec);
    if (!ec && fs::symlink_status(at, ec).type() == fs::file_type::directory) continue;
    error = "cannot make the folder " + shown.generic_string() + ": " +
            (ec ? ec.message() : "something not a folder, or a link, stands there");
    return false;
  }
  return true;
}

// bytes put at path only where nothing stands at its name: complete under a temporary name
// first, then linked to it (which refuses any name taken, a link included); where the file
// system has no such links, written straight into a file made exclusively.
bool CreateNewFile(const std::string& path, const std::string& bytes, std::string& why) {
  const std::string temp = tq::TemporaryNameBeside(path);
  if (!tq::ReplaceFile(temp, bytes, tq::FileMode::Binary, why, tq::Flush::NotNow)) return false;
  std::error_code ec, ignored;
  fs::create_hard_link(temp, path, ec);
  fs::remove(temp, ignored);
  if (!ec) return true;
  if (ec == std::errc::file_exists) {
    why = "something else appeared at that name meanwhile, which is left as it is";
    return false;
  }
  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wbx"),
                                                          std::fclose);
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size() &&
      std::fflush(f.get()) == 0)
    return true;
  why = errno ? std::strerror(errno) : "it could not be written whole";
  fs::remove(path, ignored);
  return false;
}

}  // namespace

WorkFolderSupply PlanWorkFolderSupply(const Scene& scene, const SupplyFolders& folders) {
  std::vector<ReadName> names = {{tq::kDefaultsFileName, tq::kMaxBoltFileBytes},
                                 {"default.tgt", kMaxTargetSettingsBytes}};
  std::set<std::string> seen = {names[0].name, names[1].name};
  for (const NamedSurface& surface : SceneSurfaceNames(scene))
    if (seen.insert(surface.name).second) names.push_back({surface.name, tq::kMaxSurfaceFileBytes});
  WorkFolderSupply out;
  for (const ReadName& name : names) PlanFile(name, folders, out);
  return out;
}

bool SupplyWorkFolder(const WorkFolderSupply& supply, const SupplyFolders& folders,
                      std::string& error) {
  for (const SuppliedFile& file : supply.copies) {
    if (!MakeWay(folders, file.name, error)) return false;
    std::string why;
    if (!CreateNewFile((fs::path(folders.work) / file.name).string(), file.bytes, why)) {
      error = "cannot copy " + Shown(file.shown, file.name) + " into the working folder " +
              folders.workShown + ": " + why;
      return false;
    }
  }
  return true;
}

std::string SupplyNote(const WorkFolderSupply& supply, const SupplyFolders& folders) {
  std::string note;
  std::set<std::string> done;
  for (const SuppliedFile& first : supply.copies) {
    if (!done.insert(first.shown).second) continue;
    std::vector<std::string> names;
    for (const SuppliedFile& file : supply.copies)
      if (file.shown == first.shown) names.push_back(file.name);
    note += (note.empty() ? "copied into " + folders.workShown + " from " : "; from ") +
            first.shown + ": " + NameList(names, ", ");
  }
  return note;
}

}  // namespace tqhost
