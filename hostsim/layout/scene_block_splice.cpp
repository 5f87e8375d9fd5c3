#include "scene_block_splice.h"

#include "scene_writer.h"

namespace tqhost {

namespace {

bool EndsInCrLf(std::string_view text, std::size_t lineStart) {
  const std::size_t end = text.find('\n', lineStart);
  return end != std::string_view::npos && end > lineStart && text[end - 1] == '\r';
}

std::string WithCrLf(const std::string& lines) {
  std::string out;
  out.reserve(lines.size() + lines.size() / 16);
  for (char c : lines) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

bool SpliceHandlerBlock(std::string_view original, const Scene& scene, LWItemID object,
                        std::string& text, std::string& error) {
  const SceneItem* item = scene.find(object);
  if (!item) {
    error = "the object is not in the scene";
    return false;
  }
  const TextSpan& spot = item->pluginLines;
  const bool hadBlock = spot.end > spot.begin;
  std::string block;
  if (item->hasHandler && !FormatHandlerBlock(scene, *item, block, error)) return false;
  const bool crlf = EndsInCrLf(original, item->lines.begin);
  if (crlf) block = WithCrLf(block);

  // A new block goes after the object's last line, which may be the file's last line
  // without a terminator.
  const std::size_t from = hadBlock ? spot.begin : item->lines.end;
  const std::size_t to = hadBlock ? spot.end : item->lines.end;
  std::string lead;
  if (!hadBlock && !block.empty() && from > 0 && original[from - 1] != '\n')
    lead = crlf ? "\r\n" : "\n";
  // A replaced block that ended the file without a terminator keeps it so.
  if (hadBlock && !block.empty() && to == original.size() && original.back() != '\n') {
    block.pop_back();
    if (crlf) block.pop_back();
  }

  std::string out;
  out.reserve(original.size() + lead.size() + block.size());
  out.append(original.substr(0, from));
  out += lead;
  out += block;
  out.append(original.substr(to));
  text.swap(out);
  return true;
}

}  // namespace tqhost
