// The scene file reader of the replacement Layout host. The format is described in
// docs/scene-format.md: a header line, the frame range and rate, then items with their keys
// and, on objects carrying the Thunderquill handler, the handler's block between "Plugin" and
// "EndPlugin" lines. "Target @NAME" lines of a block are resolved to the named item's
// identifier ("  Target 0x%X") before the module sees the block.
//
// Any input gives a result: a complete Scene, or false with one message
// "FILE:LINE: what is wrong" (the first fault found) and the scene left untouched. Sizes are
// bounded (kMaxSceneBytes, kMaxLineBytes, kMaxItems) so that no input can exhaust memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "scene.h"

namespace tqhost {

inline constexpr std::size_t kMaxSceneBytes = 64u << 20;
inline constexpr std::size_t kMaxLineBytes = 4096;
inline constexpr std::size_t kMaxItems = 100000;
inline constexpr std::int32_t kMaxFrameMagnitude = 1000000;
inline constexpr double kMinFramesPerSecond = 0.01;
inline constexpr double kMaxFramesPerSecond = 1000.0;

// fileName appears in messages only.
bool ParseScene(std::string_view text, const std::string& fileName, Scene& scene,
                std::string& error);

// Reads the file and parses it. CannotRead: "cannot read the scene file FILE: REASON", with
// the system's reason; NotAScene: "FILE:LINE: what is wrong" (or a file too large to be one).
enum class SceneLoad { Loaded, CannotRead, NotAScene };
SceneLoad LoadSceneFile(const std::string& path, Scene& scene, std::string& error);
// The same, also giving the file's text (for an edit that keeps what it does not change).
SceneLoad LoadSceneFile(const std::string& path, Scene& scene, std::string& text,
                        std::string& error);

}  // namespace tqhost
