/*
 * Builds the scene's text in a local string and swaps it into the caller's only when everything
 * has passed, so a failed call leaves that text as it was. The names of all items are counted
 * first, because a target may come later in the scene than the block that points at it. Each
 * carrier's block then goes through AppendBlock, which turns identifiers into names where that is
 * unambiguous and refuses lines that would break the format. Saving touches the disk only after
 * formatting has succeeded.
 */
#include "scene_writer.h"

#include <charconv>
#include <unordered_map>

#include "file_io.h"
#include "lw_module.h"
#include "quoted_name.h"
#include "text_scanner.h"

namespace tqhost {

namespace {

// The result does not depend on the locale, so a decimal point never becomes a comma. The shortest
// form of a double takes at most 24 characters, so the buffer suffices and r.ec needs no test.
void PutNumber(std::string& out, double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

bool HasControl(const std::string& s) {
  for (char c : s) {
    // Where char is signed, a byte from 0x80 up would be negative and pass for a control
    // character; UTF-8 names would then be refused.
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
  // The whole trimmed line must match: "  EndPlugin " does, "EndPlugins" and a blank line do not.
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
  // Tested before the conversion, so that a number beyond 32 bits, such as 0x100000002, is never
  // looked up as another item's identifier.
  if (id <= 0 || id > 0xFFFFFFFF) return nullptr;
  const SceneItem* item = scene.find(LWItemID(id));
  if (!item || !NameIsUnique(names, item->name)) return nullptr;
  return item;
}

// The key of a block line and the rest of it, for messages.
std::string DescribeLine(const std::string& line) {
  // For "  Seed  12", a is 2, b is 6 and v is 8, giving the key "Seed" and the value "12"; a line
  // without a value gives an empty one.
  std::size_t a = 0;
  while (a < line.size() && IsBlank(line[a])) ++a;
  std::size_t b = a;
  while (b < line.size() && !IsBlank(line[b])) ++b;
  std::size_t v = b;
  while (v < line.size() && IsBlank(line[v])) ++v;
  return "its " + Quoted(line.substr(a, b - a)) + " value " + Quoted(line.substr(v));
}

bool AppendBlock(const Scene& scene, const NameCounts& names, const SceneItem& item,
                 std::string& out, std::string& error) {
  out += "  Plugin " LW_REPLACEMENT_HANDLER_CLASS " " TQ_SERVER_NAME "\n";
  for (const std::string& line : item.handlerBlock) {
    if (HasControl(line) || IsEndMarker(line)) {
      error = "the object " + Quoted(item.name) + " cannot be saved: " +
              (IsEndMarker(line) ? "its block line " + Quoted(line) + " would end the block"
                                 : DescribeLine(line) + " holds a control character");
      return false;
    }
    const SceneItem* target = TargetOf(scene, names, line);
    // Without a usable target the line is copied unchanged, number included. The name is tested
    // here because FormatHandlerBlock checks none, and FormatScene may not have reached the
    // target's item yet.
    out += target && WritableName(target->name) ? "  Target @" + target->name : line;
    out += '\n';
  }
  out += "  EndPlugin\n";
  return true;
}

}  // namespace

bool FormatHandlerBlock(const Scene& scene, const SceneItem& item, std::string& text,
                        std::string& error) {
  std::string out;
  if (!AppendBlock(scene, CountNames(scene), item, out, error)) return false;
  text.swap(out);
  return true;
}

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
      // The name runs unquoted to the end of its line, so inner blanks are fine but a line break
      // would split it.
      if (!WritableName(item.name)) {
        error = "the item name " + Quoted(item.name) + " cannot be written to a scene file";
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
      if (item.hasHandler && !AppendBlock(scene, names, item, out, error)) return false;
    }
  }
  text.swap(out);
  return true;
}

bool SaveSceneFile(const std::string& path, const Scene& scene, std::string& error) {
  std::string text;
  if (!FormatScene(scene, text, error)) return false;
  std::string why;
  if (!tq::ReplaceFile(path, text, tq::FileMode::Text, why)) {
    error = "cannot write the scene file " + path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace tqhost
