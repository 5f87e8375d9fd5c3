// MeshEditSession: one mesh edit of a bolt command run, begun through the command's local
// structure with no point or polygon buffer and the user's selection mode. While it exists
// the edit's table is the state's meshEdit; the destructor releases it (meshEdit becomes
// null) and discards the edit if nobody ended it, so a run that fails half-way adds nothing.
#pragma once

#include <cstdint>

#include "modeler_state.h"

namespace tq {

class MeshEditSession {
 public:
  explicit MeshEditSession(ModelerState& state);
  ~MeshEditSession();
  MeshEditSession(const MeshEditSession&) = delete;
  MeshEditSession& operator=(const MeshEditSession&) = delete;

  // False when the host gave no mesh edit.
  bool active() const { return state_.meshEdit != nullptr; }
  // Ends the edit once: EDERR_NONE keeps what was added, EDERR_USERABORT discards it.
  void end(std::int32_t error, std::int32_t selectFlags);

 private:
  ModelerState& state_;
  bool ended_ = false;
};

}  // namespace tq
