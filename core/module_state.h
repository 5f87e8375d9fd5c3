// ModuleState: the part of a loaded module's state that both modules have: the host's lookup
// function (stored by every server activation), the bolt defaults and the generator's
// module-wide random sources and scratch matrix. Each module's own record builds on it
// (layout/layout_state.h, modeler/modeler_state.h); the module's startup makes that record,
// the host passes it back with every server activation, and shutdown frees it.
// Startup reads "default.tqo" from the current folder into defaults; shutdown writes it back
// (replacing the old file only when complete).
#pragma once

#include <memory>

#include "bolt_parameters.h"
#include "generator_context.h"
#include "lw_module.h"

namespace tq {

inline constexpr const char* kDefaultsFileName = "default.tqo";

struct ModuleState {
  LWGlobalFunc* hostGlobal = nullptr;
  BoltDefaults defaults;
  GeneratorContext generator;
};

// Reads "default.tqo" into defaults; a missing or foreign file leaves the built-in values.
void ReadDefaults(ModuleState& state);
// Writes defaults to "default.tqo"; silently skipped when that fails. Never throws.
void WriteDefaults(const ModuleState& state) noexcept;

// Startup's work for a module whose record is State (a ModuleState): the record with its
// defaults read. Null when it cannot be allocated. Never throws.
template <class State>
State* StartModule() noexcept {
  try {
    auto state = std::make_unique<State>();
    ReadDefaults(*state);
    return state.release();
  } catch (...) {
    return nullptr;
  }
}

// Shutdown's work: writes the defaults and frees the record. Null is ignored. Never throws.
template <class State>
void StopModule(State* state) noexcept {
  if (!state) return;
  WriteDefaults(*state);
  delete state;
}

}  // namespace tq

// The descriptor's startup and shutdown entries. Each module defines them for its own record.
extern "C" void* TqModuleStartup(void);
extern "C" void TqModuleShutdown(void* state);
