/*
 * Converts a bolt record to text and back, and joins both directions to whole-file reading and
 * replacement. The values carry no names in the text, so the reader and the writer must keep the
 * same order: token, version, point count, points, then the seven settings.
 */
#include "bolt_file.h"

#include "file_io.h"
#include "text_scanner.h"

namespace tq {

bool ReadBoltFile(std::string_view text, BoltParameters& record) {
  TextScanner in(text);
  std::string token;
  if (!in.readWord(token) || token != kBoltFileToken) return false;

  record.controlPoints.clear();
  std::int32_t version = 0;
  std::int64_t count = 0;
  // The version must be readable, but its value selects nothing.
  if (!in.readInt(version) || !in.readLong(count)) return true;
  // A count of zero or less reads no points; one far too large ends at the first coordinate that
  // fails to read.
  for (std::int64_t i = 0; i < count; ++i) {
    Vector3 p{};
    if (!in.readReal(p.x) || !in.readReal(p.y) || !in.readReal(p.z)) return true;
    if (record.controlPoints.count() < PointList::kCapacity) record.controlPoints.append(p);
  }
  // Reading stops at the first field that cannot be read; the later ones keep their values.
  BoltParameters& r = record;
  (void)(in.readReal(r.SegLen) && in.readReal(r.Twist) && in.readInt(r.Branches) &&
         in.readInt(r.SegmentLimit) && in.readInt(r.MakeCurve) && in.readInt(r.BoltSeed) &&
         in.readInt(r.BranchSeed));
  return true;
}

std::string WriteBoltFile(const BoltParameters& r) {
  std::string out;
  auto line = [&out](const std::string& s) {
    out += s;
    out += '\n';
  };
  line(kBoltFileToken);
  line("1");
  const int n = r.controlPoints.count();
  line(std::to_string(n));
  for (int i = 0; i < n; ++i) {
    const Vector3& p = r.controlPoints.get(i);
    // Six digits can round a coordinate: 1.2345678 comes back as 1.23457.
    line(FormatGeneral6(p.x) + " " + FormatGeneral6(p.y) + " " + FormatGeneral6(p.z));
  }
  line(FormatGeneral6(r.SegLen));
  line(FormatGeneral6(r.Twist));
  line(std::to_string(r.Branches));
  line(std::to_string(r.SegmentLimit));
  line(std::to_string(r.MakeCurve));
  line(std::to_string(r.BoltSeed));
  line(std::to_string(r.BranchSeed));
  return out;
}

bool ReadBoltFileAt(const std::string& path, BoltParameters& record) {
  std::string text;
  // The text is complete in memory before parsing starts, so a failed read leaves the record
  // alone.
  return ReadWholeFile(path, text, kMaxBoltFileBytes) && ReadBoltFile(text, record);
}

bool WriteBoltFileAt(const std::string& path, const BoltParameters& record) {
  return ReplaceFile(path, WriteBoltFile(record), FileMode::Text);
}

}  // namespace tq
