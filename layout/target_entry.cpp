/*
 * Makes, copies, destroys and queries target entries, with the defaults file read last so that its
 * settings win.
 */
#include "target_entry.h"

#include "dialogs/target_settings_file.h"

namespace tq {

TargetPtr NewTargetEntry(LWItemID item) {
  auto entry = std::make_unique<TargetEntry>();
  entry->item = item;
  ReadTargetSettings(*entry, kDefaultTargetSettingsFile);
  return entry;
}

void CopyTargetData(const TargetEntry& source, TargetEntry& destination) {
  if (&source != &destination) destination = source;
}

void ReleaseTarget(TargetPtr entry) {
  entry.reset();
}

LWItemID IsStrikeFrame(const TargetEntry& entry, std::int32_t frame) {
  if (frame < 0 || frame >= kStrikeFrameCount) return LW_NULL_ITEM;
  // Frame 10 is bit 2 of byte 1; the last frame, 2007, is bit 7 of byte 250.
  const std::uint8_t byte = entry.strikeFrames[std::size_t(frame / 8)];
  return (byte >> (frame % 8)) & 1u ? entry.item : LW_NULL_ITEM;
}

}  // namespace tq
