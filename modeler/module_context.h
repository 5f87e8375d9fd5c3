// ModuleContext: what the Modeler module keeps module-wide outside its ModelerState. The
// plug-in holds one, built when the library is loaded and gone when it is unloaded, so a
// reload starts again from these values (and draws the same seeds). Tests make their own.
#pragma once

#include <cstdint>

#include "seed_generator.h"

namespace tq {

struct ModuleContext {
  double segmentLengthSetting = 1.0;       // "Segment Length"
  std::int32_t subdivideLevelSetting = 5;  // "Subdivide Level"
  SeedGenerator seeds;                     // random shape and branch seeds
};

}  // namespace tq
