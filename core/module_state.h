// ModuleState: one per loaded module, made by startup and passed back with every server
// activation. Both modules use the same record, startup and shutdown; members that only the
// Modeler reads are set up here too. Startup reads "default.tqo" from the current folder
// into defaults; shutdown writes it back (replacing the old file only when complete).
#pragma once

#include <cstdint>
#include <memory>

#include "bolt_emission.h"
#include "bolt_parameters.h"
#include "generator_context.h"
#include "geometry_sink.h"
#include "host/lw_layout.h"
#include "host/lw_modeler.h"
#include "host/lw_module.h"

namespace tq {

inline constexpr const char* kDefaultsFileName = "default.tqo";

struct ModuleState {
  LWGlobalFunc* hostGlobal = nullptr;
  LWObjReplacementHandler* handlerRecord = nullptr;
  LWModCommand* commandLocal = nullptr;   // Modeler: set by the CommandSequence activation
  LWObjectImport* loaderLocal = nullptr;  // Modeler: set by the ObjectLoader activation
  MeshEditOp* meshEdit = nullptr;         // Modeler: exists only during one command run
  BoltDefaults defaults;
  std::unique_ptr<SurfaceBlock> currentSurface;  // the surface most recently loaded, or none
  // Modeler-only settings, kept while the module stays loaded.
  std::int32_t sides = 1;
  double startRadius = 1.0;
  double endRadius = 1.0;
  std::int32_t randomShapeSeed = 1;
  std::int32_t randomBranchSeed = 1;
  std::int32_t pointsAdded = 0;
  // The generator's module-wide random sources and scratch matrix.
  GeneratorContext generator;
};

// Null when the state cannot be allocated. Never throws.
ModuleState* StartModule() noexcept;
// Writes defaults to "default.tqo" (silently skipped when that fails) and frees the state.
// Null is ignored. Never throws.
void StopModule(ModuleState* state) noexcept;

}  // namespace tq

// The descriptor's startup and shutdown entries.
extern "C" void* TqModuleStartup(void);
extern "C" void TqModuleShutdown(void* state);
