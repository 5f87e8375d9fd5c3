// The product's own texts shown in the dialogs: the version, the caption that follows it in
// the Assign Targets title, and the notice line under the product name.
#pragma once

#include <string_view>

namespace tq {

inline constexpr std::string_view kProductName = "Thunderquill";
inline constexpr std::string_view kProductVersion = "1.0.1b1";
// Exactly 54 characters: the title's second text.
inline constexpr std::string_view kProductCaption =
    "Lightning from a source to its targets, frame by frame";
static_assert(kProductCaption.size() == 54);
inline constexpr std::string_view kNoticeLine = "Bolts between the items of a scene";
// The module icon's resource id.
inline constexpr int kModuleIconResource = 107;

}  // namespace tq
