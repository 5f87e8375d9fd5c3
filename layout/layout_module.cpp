#include "layout_module.h"

#include "dialogs/target_settings_file.h"

namespace tq {

LayoutModule::LayoutModule() noexcept {
  ParameterClipboard.item = LW_NULL_ITEM;
  ReadTargetSettings(ParameterClipboard, kDefaultTargetSettingsFile);
}

namespace {
// Constructed when the library is loaded, destroyed when it is unloaded.
LayoutModule gLayoutModule;
}  // namespace

LayoutModule& TheLayoutModule() {
  return gLayoutModule;
}

}  // namespace tq
