// The warm-up before a --frames slice (slice_warm_up.h): a scene and a slice are drawn from
// the input, and the slice's object files, frame by frame and carrier by carrier, and the
// default.tqo the module leaves must be the same after the warm-up that evaluates only the
// frames reaching the slice as after the full one (every frame before it).
//
// Input: a byte string read as choices (missing bytes read as 0): the scene's first frame
// (near 0, or near 2007 where strike frames end and seed products wrap), its length and step,
// the slice, whether default.tqo holds a curve flag, then per carrier (one to three) its
// strike mode and targets (up to three in all): the item, both seeds from a table of telling
// values, a surface file or none, and two strike-frame bytes cleared or changed. Bolts are
// kept small (a long segment length), since frames before a slice near frame 2007 are many.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "block_states.h"
#include "bolt_file.h"
#include "check.h"
#include "file_io.h"
#include "handler_activation.h"
#include "layout_host.h"
#include "layout_module.h"
#include "module_state.h"
#include "saved_targets.h"
#include "scene_parser.h"
#include "scratch_folder.h"
#include "slice_warm_up.h"

namespace {

class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned next(unsigned count) { return at_ < size_ ? data_[at_++] % count : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr std::int32_t kSeeds[] = {1, 7, -3, 0, 1070000, 2147483647, -2147483647, 65536};
constexpr std::int32_t kFirstFrames[] = {0, 1, -2, 5, 1996, 2000, 2003};

struct Drawn {
  std::string scene;
  tqhost::FrameRange slice;
  std::int32_t first = 0;
  bool curveFlag = false;
};

std::string Targets(Choices& c, unsigned count) {
  std::string s;
  for (unsigned t = 0; t < count; ++t) {
    s += "  Target @T" + std::to_string(c.next(3)) + "\n    SegLen 3\n    Branches " +
         std::to_string(c.next(3)) + "\n    BoltSeed " + std::to_string(kSeeds[c.next(8)]) +
         "\n    BranchSeed " + std::to_string(kSeeds[c.next(8)]) + "\n";
    const unsigned surface = c.next(3);
    if (surface) s += std::string("    Surface ") + (surface == 1 ? "red" : "green") + ".srf\n";
    for (int k = 0; k < 2; ++k) {
      const unsigned byte = c.next(251);
      s += "    Strike " + std::to_string(byte) + " " + std::to_string(c.next(2) * 0x55) + "\n";
    }
  }
  return s;
}

Drawn Draw(Choices& c) {
  Drawn d;
  d.first = kFirstFrames[c.next(7)];
  const auto length = std::int32_t(c.next(14));
  const auto step = std::int32_t(1 + c.next(2));
  const std::int32_t last = d.first + length;
  const auto from = std::int32_t(c.next(std::uint32_t(length) + 1));
  const std::int32_t sliceFirst = d.first + from - from % step;
  d.slice = {sliceFirst, sliceFirst + std::int32_t(c.next(4)) * step, step};
  if (d.slice.last > last) d.slice.last = last;
  d.curveFlag = c.next(4) == 0;
  d.scene = "ThunderquillScene 1\nFirstFrame " + std::to_string(d.first) + "\nLastFrame " +
            std::to_string(last) + "\nFrameStep " + std::to_string(step) + "\n";
  unsigned targets = 3;
  const unsigned carriers = 1 + c.next(3);
  for (unsigned i = 0; i < carriers; ++i) {
    const unsigned count = i + 1 == carriers ? targets : c.next(targets + 1);
    targets -= count;
    d.scene += "Object C" + std::to_string(i) + "\n  Key 0 0 " + std::to_string(8 + i) +
               " 0\n  Key 20 2 9 1\n  Plugin ObjReplacementHandler Thunderquill\nStrikeMode " +
               std::to_string(c.next(3)) + "\nName c" + std::to_string(i) + ".lwo\n" +
               Targets(c, count) + "  EndPlugin\n";
  }
  d.scene +=
      "Object T0\n  Key 0 -5 0 0\n  Key 30 5 0 1\nObject T1\n  Key 0 4 -1 2\n"
      "Light T2\n  Key 0 1 -6 0\n";
  return d;
}

std::string Be32(std::size_t n) {
  const auto v = std::uint32_t(n);
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string LowerCase(std::string s) {
  for (char& ch : s) ch = char(ch | 0x20);
  return s;
}

using Files = std::map<std::string, std::string>;

// The files of the slice (and default.tqo) after warming up fully or only where it reaches.
Files Run(const Drawn& d, bool full) {
  tqhost::Scene scene;
  std::string error;
  TQFUZZ_CHECK(tqhost::ParseScene(d.scene, "fuzz.scene", scene, error));
  const tqfuzz::ScratchInput folder;
  for (const std::string name : {"Red", "Green"}) {
    const std::string chunk = "SURF" + Be32(name.size() + 1) + name + '\0';  // even: no pad
    TQFUZZ_CHECK(tq::ReplaceFile(LowerCase(name) + ".srf",
                                 "FORM" + Be32(chunk.size() + 4) + "SURF" + chunk,
                                 tq::FileMode::Binary));
  }
  tq::BoltParameters defaults;
  defaults.MakeCurve = d.curveFlag ? 1 : 0;
  TQFUZZ_CHECK(tq::WriteBoltFileAt(tq::kDefaultsFileName, defaults));

  tq::TheLayoutModule() = tq::LayoutModule();  // as when the library is loaded afresh
  tqhost::LayoutHost host(scene);
  const tqhost::ActiveHost active(host);
  void* state = TqModuleStartup();
  TQFUZZ_CHECK(state != nullptr);
  LWObjReplacementHandler handler{};
  TQFUZZ_CHECK(TqLayoutHandlerActivate(4, tqhost::LayoutHost::Global(), &handler, state) == 0);
  std::vector<std::pair<LWItemID, LWInstance>> carriers;
  std::vector<std::vector<tqhost::SavedTarget>> targets;
  for (const tqhost::SceneItem& item : scene.items(LW_ITEM_OBJECT)) {
    if (!item.hasHandler) continue;
    LWInstance instance = handler.create(&host, item.id);
    TQFUZZ_CHECK(instance != nullptr);
    TQFUZZ_CHECK(handler.load(instance, tqhost::BlockReader(item.handlerBlock).state()) == 0);
    tqhost::BlockWriter saved;
    TQFUZZ_CHECK(handler.save(instance, saved.state()) == 0);
    targets.push_back(tqhost::SavedTargets(saved.lines()));
    carriers.emplace_back(item.id, instance);
  }
  const std::vector<std::int32_t> warm =
      full ? tqhost::AllFramesBefore(d.first, d.slice.step, d.slice.first)
           : tqhost::FramesReachingSlice(targets, d.first, d.slice, tqhost::DefaultsMayChange());
  Files files;
  const auto evaluate = [&](std::int32_t frame, bool keep) {
    for (const auto& [object, instance] : carriers) {
      LWObjReplacementAccess access{};
      access.objectID = object;
      access.curFrame = access.newFrame = frame;
      access.curTime = access.newTime = double(frame) / scene.framesPerSecond;
      handler.evaluate(instance, &access);
      std::string bytes;
      if (keep && access.newFilename)
        TQFUZZ_CHECK(tq::ReadWholeFile(access.newFilename, bytes, 64u << 20));
      if (keep) files[std::to_string(frame) + " " + std::to_string(object)] = bytes;
    }
  };
  for (const std::int32_t frame : warm) evaluate(frame, false);
  for (std::int64_t f = d.slice.first; f <= d.slice.last; f += d.slice.step)
    evaluate(std::int32_t(f), true);
  for (const auto& carrier : carriers) handler.destroy(carrier.second);
  TqModuleShutdown(state);
  TQFUZZ_CHECK(tq::ReadWholeFile(tq::kDefaultsFileName, files["default.tqo"], 1u << 20));
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Choices choices(data, size);
  const Drawn drawn = Draw(choices);
  TQFUZZ_CHECK(Run(drawn, true) == Run(drawn, false));
  return 0;
}
