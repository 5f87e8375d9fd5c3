// LayoutModule: the Layout module's module-wide values, one object per loaded library. It
// is constructed when the library is loaded (the clipboard reads "default.tgt" then) and
// destroyed when it is unloaded, so loading the library again starts afresh. Shared by all
// instances and dialogs, unguarded: the host calls everything from one thread.
#pragma once

#include <cstdint>

#include "lwob_builder.h"
#include "random_source.h"
#include "target_entry.h"

namespace tq {

struct LayoutState;

inline constexpr int kFileRequestLength = 80;

// The folder a file request starts in, kept for one button: "." at the button's first use
// after the library is loaded, and from then on passed as the host's request left it.
struct RequestFolder {
  char path[kFileRequestLength] = {};
  bool used = false;
};

struct LayoutModule {
  LayoutModule() noexcept;

  LayoutState* currentModule = nullptr;  // state of the latest handler activation, or null
  std::int32_t lastItemCount = 0;        // scene item count seen by the previous evaluation
  TargetEntry ParameterClipboard;        // an entry for the null item
  bool clipboardHoldsCopy = false;       // set by the first Copy of the parameters dialog
  RandomSource strikeRandom{0};          // strike-frame draws and seed re-rolls
  // Folders the dialogs' file requests start in, one per button, each "." at its first use
  // and then as the host's request left it: Browse, Load and Save of the target parameters
  // and the envelope export.
  RequestFolder browseFolder;
  RequestFolder loadFolder;
  RequestFolder saveFolder;
  RequestFolder exportFolder;
  // The object file builder's room, kept from one evaluation to the next (never its
  // contents), so that frames of the usual size do not grow it again each time.
  LwobBuffers objectBuffers;
};

// The library's one context.
LayoutModule& TheLayoutModule();

}  // namespace tq
