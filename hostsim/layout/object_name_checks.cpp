/*
 * Goes through a scene's objects and reports the ones whose block names an output file that would
 * land outside the working folder, on a Windows device or on a file of the run.
 * CheckObjectFileNames takes the name from the handler block with BlockName, tests its spelling
 * with NameLeavesFolder and the device check, and then lets RunFileNamed compare the resulting
 * path with the run's files. The first test that finds something ends the checks of that object,
 * so it gets at most one finding. The disk is asked only whether two paths are the same file;
 * nothing on it is changed.
 */
#include "object_name_checks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "block_keys.h"
#include "folder_lock.h"
#include "frame_file_names.h"
#include "text_scanner.h"
#include "windows_device_names.h"

namespace tqhost {

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr bool kWindowsPaths = true;
#else
constexpr bool kWindowsPaths = false;
#endif

std::string_view TrimTrailing(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

struct NameLine {
  std::string name;
  int line = 0;
};

// The Name the module keeps from the block, read as it reads it; no line when there is none.
NameLine BlockName(const SceneItem& item) {
  const std::size_t limit = FindBlockKey("Name")->textLimit;
  NameLine found;
  std::string key;
  for (std::size_t i = 0; i < item.handlerBlock.size(); ++i) {
    tq::TextScanner scanner(item.handlerBlock[i]);
    if (!scanner.readWord(key)) continue;
    if (key == "End") break;
    if (key != "Name") continue;
    // The cut comes before the trimming: with a limit of 19, a value of 18 letters, a blank and
    // more text is cut after the blank and then trimmed to the 18 letters.
    const std::string_view value = TrimTrailing(scanner.restOfLine().substr(0, limit));
    // A Name line without a value does not clear the one before it; a later one with a value
    // replaces it.
    if (value.empty()) continue;
    found.name = std::string(value);
    // The line stays 0 when the block carries no line numbers, and FormatRefusal then leaves it
    // out.
    found.line = i < item.handlerBlockLines.size() ? item.handlerBlockLines[i] : 0;
  }
  return found;
}

bool SameText(std::string_view a, std::string_view b) {
  if (!kWindowsPaths) return a == b;
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char above 0x7F may have,
           // hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The same file by identity where both stand, else by their normal spelling.
bool SameFile(const fs::path& a, const fs::path& b) {
  // With an error code the call does not throw for a path that does not exist; the comparison then
  // falls back to the spelling.
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  return SameText(a.lexically_normal().generic_string(), b.lexically_normal().generic_string());
}

// The same folder by identity where both stand, else by their normal spelling, with or
// without a separator at the end.
bool SameFolder(const fs::path& a, const fs::path& b) {
  // Normalizing keeps a separator at the end, so "/w/out" and "/w/out/" differ by spelling;
  // joining an empty part gives both the separator.
  return SameFile(a, b) || SameFile(a / "", b / "");
}

bool IsFrameFile(std::string_view name, const RunFiles& run) {
  // Only the match counts: the parsed number is dropped, so a name is taken for a frame file
  // whether or not the run renders that frame.
  std::int32_t frame = 0;
  for (const std::string& stem : run.stems)
    if (ParseFrameFileName(name, stem, ".lwo", frame)) return true;
  return run.previews &&
         (ParseFrameFileName(name, "preview", ".svg", frame) || SameText(name, "index.html"));
}

// What of the run's the module's file under name would replace, or "".
std::string RunFileNamed(const std::string& name, const RunFiles& run) {
  const fs::path work(run.workFolder);
  // Normalizing removes "." parts, so "./default.tqo" is compared as default.tqo in the working
  // folder and parent_path gives the real folder.
  const fs::path path = (work / fs::path(name)).lexically_normal();
  if (!run.outFolder.empty() && SameFolder(path.parent_path(), fs::path(run.outFolder)) &&
      IsFrameFile(path.filename().string(), run))
    return "a frame file of this run in its output folder";
  for (const char* own : {"default.tqo", "default.tgt"})
    if (SameFile(path, work / own)) return std::string("the module's ") + own;
  if (SameFile(path, work / kFolderLockName)) return "the folder's lock file";
  for (const std::string& file : run.files)
    if (SameFile(path, fs::path(file))) return "a file of this run";
  return "";
}

}  // namespace

bool NameLeavesFolder(std::string_view name, bool windowsPaths) {
  if (name.empty()) return false;
  const auto separator = [windowsPaths](char c) { return c == '/' || (windowsPaths && c == '\\'); };
  if (separator(name.front())) return true;
  // "C:x" is caught as well as "C:\x": without a separator it is still taken from that drive's own
  // current folder.
  if (windowsPaths && name.size() >= 2 && name[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(name[0])))
    return true;
  std::size_t start = 0;
  // The loop runs one step past the last character so that the final part is tested too. In
  // "a/../b" the separator at 4 closes the part from 2, which is ".."; a part such as "..a"
  // passes.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !separator(name[i])) continue;
    if (name.substr(start, i - start) == "..") return true;
    start = i + 1;
  }
  return false;
}

bool NameLeavesFolder(std::string_view name) {
  return NameLeavesFolder(name, kWindowsPaths);
}

HostWarnings CheckObjectFileNames(const Scene& scene, const std::string& file,
                                  const RunFiles& run) {
  HostWarnings out;
  for (const SceneItem& item : scene.items(LW_ITEM_OBJECT)) {
    if (!item.hasHandler) continue;
    const NameLine name = BlockName(item);
    if (name.name.empty()) continue;
    const std::string quoted = "Name '" + name.name + "'";
    if (NameLeavesFolder(name.name, kWindowsPaths)) {
      out.push_back({file, name.line, quoted + " leaves the working folder"});
      continue;
    }
    // Windows would write the frames to the device.
    if (kWindowsPaths && NamesWindowsDevice(name.name)) {
      out.push_back({file, name.line, quoted + " names a Windows device, not a file"});
      continue;
    }
    const std::string what = RunFileNamed(name.name, run);
    if (!what.empty())
      out.push_back({file, name.line,
                     quoted + " is " + what + ": the module would replace it on every frame"});
  }
  return out;
}

std::string FormatRefusal(const HostWarning& finding) {
  std::string out = finding.file;
  if (finding.line > 0) out += ":" + std::to_string(finding.line);
  return out + ": " + finding.message;
}

}  // namespace tqhost
