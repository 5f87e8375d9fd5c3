// The replacement host's scene file reader. Any input gives either a scene or one message
// naming the file and a line, with the scene left as it was. A scene that was read must
// survive being written and read again: the second text is the same as the first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "counting_sink.h"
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

  std::string written;
  TQFUZZ_CHECK(tqhost::FormatScene(scene, written, error));
  tqhost::Scene again;
  TQFUZZ_CHECK(tqhost::ParseScene(written, file, again, error));
  TQFUZZ_CHECK(again.itemCount() == scene.itemCount());
  std::string rewritten;
  TQFUZZ_CHECK(tqhost::FormatScene(again, rewritten, error));
  TQFUZZ_CHECK(rewritten == written);
  return 0;
}
