#include "complete_bolt_file.h"

#include <cstdint>

#include "bolt_file.h"

namespace tq {

BoltFileRead ReadCompleteBoltFile(std::string_view text, BoltParameters& record) {
  // The last field is read only when all before it were, so the file is whole exactly when
  // two reads that start from different values of that field end with the same value.
  BoltParameters read = record;
  BoltParameters probe;
  probe.BranchSeed = std::int32_t(std::uint32_t(read.BranchSeed) + 1u);
  if (!ReadBoltFile(text, read)) return BoltFileRead::NotBoltFile;
  (void)ReadBoltFile(text, probe);
  if (read.BranchSeed != probe.BranchSeed) return BoltFileRead::Truncated;
  record = std::move(read);
  return BoltFileRead::Complete;
}

}  // namespace tq
