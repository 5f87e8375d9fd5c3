/*
 * Activation stores the host's lookup function and handler record in the state, makes that state
 * current, then fills the record's slots with the static callbacks. Creation passes the state
 * current at that moment to the new instance; the other callbacks work on the instance pointer the
 * host hands back, and skip their work when it is null. Each callback that builds, copies, loads,
 * saves or evaluates catches everything itself.
 */
#include "handler_activation.h"

#include "bolt_instance.h"
#include "evaluation.h"
#include "layout_module.h"
#include "layout_state.h"
#include "scene_block.h"

namespace {

// The cast checks nothing, so it holds only for pointers that CreateCallback returned.
tq::BoltInstance* AsInstance(LWInstance instance) {
  return static_cast<tq::BoltInstance*>(instance);
}

extern "C" {

static LWInstance CreateCallback(void*, LWItemID) {
  try {
    // release() gives up ownership here: the instance lives until the host passes it to
    // DestroyCallback, which deletes it.
    return tq::CreateInstance(tq::TheLayoutModule().currentModule).release();
  } catch (...) {
    return nullptr;
  }
}

static void DestroyCallback(LWInstance instance) {
  if (!instance) return;
  tq::BoltInstance* bolt = AsInstance(instance);
  tq::ClearTargets(*bolt);
  delete bolt;
}

static std::int32_t CopyCallback(LWInstance source, LWInstance destination) {
  try {
    if (source && destination) tq::CopyInstance(*AsInstance(source), *AsInstance(destination));
  } catch (...) {
    // Out of memory: the destination keeps what it had.
  }
  return 0;
}

static std::int32_t LoadCallback(LWInstance instance, const LWLoadState* state) {
  try {
    if (instance && state) tq::LoadInstance(*AsInstance(instance), *state);
  } catch (...) {
    // Out of memory: the lines applied so far stay.
  }
  return 0;
}

static std::int32_t SaveCallback(LWInstance instance, const LWSaveState* state) {
  try {
    if (instance && state) tq::SaveInstance(*AsInstance(instance), *state);
  } catch (...) {
  }
  return 0;
}

static void EvaluateCallback(LWInstance instance, LWObjReplacementAccess* access) {
  try {
    if (instance && access)
      tq::EvaluateInstance(*AsInstance(instance), *access, tq::TheLayoutModule());
  } catch (...) {
    // Out of memory: this frame's object file is not written.
  }
}

}  // extern "C"

}  // namespace

namespace tq {

void FillHandlerRecord(LWObjReplacementHandler& record) {
  record.create = CreateCallback;
  record.destroy = DestroyCallback;
  record.copy = CopyCallback;
  record.load = LoadCallback;
  record.save = SaveCallback;
  record.evaluate = EvaluateCallback;
}

}  // namespace tq

extern "C" std::int32_t TqLayoutHandlerActivate(std::int32_t, LWGlobalFunc* global, void* local,
                                                void* serverData) {
  auto* record = static_cast<LWObjReplacementHandler*>(local);
  auto* state = static_cast<tq::LayoutState*>(serverData);
  if (state) {
    state->hostGlobal = global;
    state->handlerRecord = record;
  }
  // With a null state this clears the current module, so instances created afterwards are given
  // null, though the slots are still filled.
  tq::TheLayoutModule().currentModule = state;
  if (record) tq::FillHandlerRecord(*record);
  return 0;
}
