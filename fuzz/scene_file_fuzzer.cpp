// The replacement host's scene file reader. Any input gives either a scene or one message
// naming the file and a line, with the scene left as it was. A scene that was read must
// survive being written and read again: the second text is the same as the first; an edit
// of one object's block keeps every byte of the file outside it. The checks of a read scene
// name the file and a line of it in every warning.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "block_checks.h"
#include "counting_sink.h"
#include "frame_range_checks.h"
#include "scene_block_splice.h"
#include "scene_parser.h"
#include "scene_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string file = "fuzz.lws";
  tqhost::Scene scene;
  std::string error;
  if (!tqhost::ParseScene(text, file, scene, error)) {
    TQFUZZ_CHECK(error.compare(0, file.size() + 1, file + ":") == 0);
    TQFUZZ_CHECK(scene.itemCount() == 0);
    return 0;
  }
  TQFUZZ_CHECK(scene.firstFrame <= scene.lastFrame && scene.frameStep >= 1);

  const tqhost::BlockCheck check = tqhost::CheckBlocks(scene, file);
  tqhost::HostWarnings warnings = check.warnings;
  for (tqhost::HostWarning& w : tqhost::CheckFrameRange(
           scene, file, {scene.firstFrame, scene.lastFrame, scene.frameStep}, ""))
    warnings.push_back(std::move(w));
  const auto lines = std::size_t(std::count(text.begin(), text.end(), '\n')) + 1;
  for (const tqhost::HostWarning& w : warnings)
    TQFUZZ_CHECK(w.file == file && w.line >= 0 && std::size_t(w.line) <= lines &&
                 !w.message.empty());
  for (const tqhost::BlockTargets& o : check.objects)
    TQFUZZ_CHECK(o.targetLines.size() == o.surfaceLines.size());

  std::string written;
  TQFUZZ_CHECK(tqhost::FormatScene(scene, written, error));
  tqhost::Scene again;
  TQFUZZ_CHECK(tqhost::ParseScene(written, file, again, error));
  TQFUZZ_CHECK(again.itemCount() == scene.itemCount());
  std::string rewritten;
  TQFUZZ_CHECK(tqhost::FormatScene(again, rewritten, error));
  TQFUZZ_CHECK(rewritten == written);

  // An edit rewrites one object's block (or adds one) and keeps every other byte.
  const std::vector<tqhost::SceneItem>& objects = scene.items(LW_ITEM_OBJECT);
  for (std::size_t i = 0; i < objects.size() && i < 2; ++i) {
    const tqhost::SceneItem& object = objects[i];
    tqhost::Scene edited = scene;
    tqhost::SceneItem& item = *edited.find(object.id);
    item.hasHandler = true;
    item.handlerBlock = {"Version 1", "StrikeMode 1", "End"};
    std::string spliced;
    TQFUZZ_CHECK(tqhost::SpliceHandlerBlock(text, edited, object.id, spliced, error));
    const bool had = object.pluginLines.end > object.pluginLines.begin;
    const std::size_t from = had ? object.pluginLines.begin : object.lines.end;
    const std::size_t tail = text.size() - (had ? object.pluginLines.end : object.lines.end);
    TQFUZZ_CHECK(spliced.size() >= from + tail);
    TQFUZZ_CHECK(spliced.compare(0, from, text.substr(0, from)) == 0);
    TQFUZZ_CHECK(spliced.compare(spliced.size() - tail, tail, text.substr(text.size() - tail)) ==
                 0);
    tqhost::Scene reread;
    TQFUZZ_CHECK(tqhost::ParseScene(spliced, file, reread, error));
    TQFUZZ_CHECK(reread.find(object.id)->handlerBlock == item.handlerBlock);
    TQFUZZ_CHECK(reread.itemCount() == scene.itemCount());
  }
  return 0;
}
