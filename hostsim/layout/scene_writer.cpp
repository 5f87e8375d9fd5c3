#include "scene_writer.h"

#include <charconv>
#include <unordered_map>

#include "core/file_io.h"
#include "core/text_scanner.h"

namespace tqhost {

namespace {

void PutNumber(std::string& out, double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

bool HasControl(const std::string& s) {
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F) return true;
  }
  return false;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool WritableName(const std::string& name) {
  return !name.empty() && !IsBlank(name.front()) && !IsBlank(name.back()) && !HasControl(name);
}

bool IsEndMarker(const std::string& line) {
  std::size_t a = 0, b = line.size();
  while (a < b && IsBlank(line[a])) ++a;
  while (b > a && IsBlank(line[b - 1])) --b;
  return line.compare(a, b - a, "EndPlugin") == 0;
}

// How many items bear each name, counted once per scene: a large scene has too many items to
// count them again for every Target line.
using NameCounts = std::unordered_map<std::string, int>;

NameCounts CountNames(const Scene& scene) {
  NameCounts counts;
  for (int kind = 0; kind < kItemKinds; ++kind)
    for (const SceneItem& item : scene.items(kind)) ++counts[item.name];
  return counts;
}

bool NameIsUnique(const NameCounts& counts, const std::string& name) {
  const auto found = counts.find(name);
  return found != counts.end() && found->second == 1;
}

// The item a block line "Target NUMBER" (nothing else on it) names, when the scene has it and
// no other item has its name.
const SceneItem* TargetOf(const Scene& scene, const NameCounts& names, const std::string& line) {
  tq::TextScanner s(line);
  std::string word;
  std::int64_t id = 0;
  if (!s.readWord(word) || word != "Target" || !s.readLong(id) || s.readWord(word)) return nullptr;
  if (id <= 0 || id > 0xFFFFFFFF) return nullptr;
  const SceneItem* item = scene.find(LWItemID(id));
  if (!item || !NameIsUnique(names, item->name)) return nullptr;
  return item;
}

}  // namespace

bool FormatScene(const Scene& scene, std::string& text, std::string& error) {
  const NameCounts names = CountNames(scene);
  std::string out = "ThunderquillScene 1\n";
  out += "FirstFrame " + std::to_string(scene.firstFrame) + "\n";
  out += "LastFrame " + std::to_string(scene.lastFrame) + "\n";
  out += "FrameStep " + std::to_string(scene.frameStep) + "\n";
  out += "FramesPerSecond ";
  PutNumber(out, scene.framesPerSecond);
  out += "\n";
  for (int kind = 0; kind < kItemKinds; ++kind) {
    for (const SceneItem& item : scene.items(kind)) {
      if (!WritableName(item.name)) {
        error = "the item name '" + item.name + "' cannot be written to a scene file";
        return false;
      }
      out += "\n";
      out += KindKeyword(kind);
      out += " " + item.name + "\n";
      for (const Keyframe& k : item.keys) {
        out += "  Key";
        for (double v :
             {k.frame, k.position.x, k.position.y, k.position.z, k.heading, k.pitch, k.bank}) {
          out += ' ';
          PutNumber(out, v);
        }
        out += '\n';
      }
      if (!item.hasHandler) continue;
      out += "  Plugin " LW_REPLACEMENT_HANDLER_CLASS " Thunderquill\n";
      for (const std::string& line : item.handlerBlock) {
        if (HasControl(line) || IsEndMarker(line)) {
          error = "a line of the handler block of '" + item.name +
                  "' cannot be written to a scene file";
          return false;
        }
        const SceneItem* target = TargetOf(scene, names, line);
        out += target && WritableName(target->name) ? "  Target @" + target->name : line;
        out += '\n';
      }
      out += "  EndPlugin\n";
    }
  }
  text.swap(out);
  return true;
}

bool SaveSceneFile(const std::string& path, const Scene& scene, std::string& error) {
  std::string text;
  if (!FormatScene(scene, text, error)) return false;
  if (!tq::ReplaceFile(path, text, tq::FileMode::Text)) {
    error = path + ": cannot write the scene file";
    return false;
  }
  return true;
}

}  // namespace tqhost
