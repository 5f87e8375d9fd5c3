// Bolt object file: the reader, then the generator and the emission of whatever it read, with
// the values exactly as the file gives them so that the generator's own limits are what keeps
// it bounded. The record must also survive its own text form: writing it and reading that back
// gives the same text again. A bolt is emitted exactly when all its points fit 32-bit floats.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "bolt_emission.h"
#include "bolt_file.h"
#include "bolt_generator.h"
#include "counting_sink.h"

namespace {

bool FitsFloat(double v) {
  return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
}

bool FitsFloats(const tq::Bolt& chain) {
  for (const tq::BoltNode* n = chain.head; n; n = n->next) {
    if (!FitsFloat(n->position.x) || !FitsFloat(n->position.y) || !FitsFloat(n->position.z))
      return false;
    if (n->branch && !FitsFloats(*n->branch)) return false;
  }
  return true;
}

tq::SurfaceBlock MakeSurface() {
  tq::SurfaceBlock s;
  std::strcpy(s.name, "Default");
  s.byteCount = 3;
  s.bytes = {'D', 'e', 'f'};
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tq::BoltParameters record;
  if (!tq::ReadBoltFile(text, record)) return 0;
  TQFUZZ_CHECK(record.controlPoints.count() <= tq::PointList::kCapacity);

  const std::string written = tq::WriteBoltFile(record);
  tq::BoltParameters again;
  TQFUZZ_CHECK(tq::ReadBoltFile(written, again));
  TQFUZZ_CHECK(again.controlPoints.count() == record.controlPoints.count());
  TQFUZZ_CHECK(again.Branches == record.Branches && again.BoltSeed == record.BoltSeed &&
               again.BranchSeed == record.BranchSeed && again.MakeCurve == record.MakeCurve &&
               again.SegmentLimit == record.SegmentLimit);
  TQFUZZ_CHECK(tq::WriteBoltFile(again) == written);

  tq::GeneratorContext ctx;
  tq::BoltPtr bolt = tq::GenerateBolt(ctx, record);
  if (!bolt) return 0;
  TQFUZZ_CHECK(tq::CountNodes(*bolt) <= tq::kMaxBoltNodes);

  // Emitted exactly when every point fits the sink's floats; a refused bolt reaches no sink.
  const bool fits = FitsFloats(*bolt);
  tqfuzz::CountingSink plain;
  TQFUZZ_CHECK(tq::EmitBolt(nullptr, record.MakeCurve != 0, plain, *bolt) == fits);
  if (!fits) {
    TQFUZZ_CHECK(plain.bolts == 0 && plain.points == 0 && plain.polygons == 0);
    return 0;
  }
  TQFUZZ_CHECK(plain.bolts == 1 && plain.points == tq::CountNodes(*bolt));

  // The same bolt once more with a surface, as a Layout target with a surface file emits it.
  const tq::SurfaceBlock surface = MakeSurface();
  tqfuzz::CountingSink dressed;
  TQFUZZ_CHECK(tq::EmitBolt(&surface, record.MakeCurve != 0, dressed, *bolt));
  TQFUZZ_CHECK(dressed.polygons == plain.polygons);
  return 0;
}
