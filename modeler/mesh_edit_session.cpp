#include "mesh_edit_session.h"

namespace tq {

MeshEditSession::MeshEditSession(ModelerState& state) : state_(state) {
  state_.meshEdit = nullptr;
  LWModCommand* command = state_.commandLocal;
  if (command && command->editBegin) state_.meshEdit = command->editBegin(0, 0, OPSEL_USER);
}

MeshEditSession::~MeshEditSession() {
  if (active() && !ended_) state_.meshEdit->done(state_.meshEdit->state, EDERR_USERABORT, 0);
  state_.meshEdit = nullptr;
}

void MeshEditSession::end(std::int32_t error, std::int32_t selectFlags) {
  if (!active() || ended_) return;
  // Marks the edit closed, so neither a second end nor the destructor calls done again.
  ended_ = true;
  state_.meshEdit->done(state_.meshEdit->state, error, selectFlags);
}

}  // namespace tq
