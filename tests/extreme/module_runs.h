// The real modules run the way the replacement host runs them, for the fault and extreme-value
// tests: a Layout session over a scene file's text, and the Modeler module with its host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "layout_session.h"
#include "modeler_host.h"
#include "module_loader.h"
#include "scene.h"

#ifndef TQ_MODULE_DIR
#error "TQ_MODULE_DIR must name the folder holding zarqi_lw.p and zarqi_md.p"
#endif

namespace tqfault {

inline std::string LayoutModule() {
  return std::string(TQ_MODULE_DIR) + "/zarqi_lw.p";
}
inline std::string ModelerModule() {
  return std::string(TQ_MODULE_DIR) + "/zarqi_md.p";
}

// A scene with the object "Source" at the origin carrying the handler, whose block holds
// blockLines between "Version 1" and "End", and the object "Ball" at (10, 0, 0).
std::string SceneWithSource(const std::string& blockLines);
// blockLines for one target "Ball" with the given extra parameter lines.
std::string BallTarget(const std::string& parameterLines = "");

// A Layout session on a scene; the scene lives as long as the run.
struct LayoutRun {
  std::unique_ptr<tqhost::Scene> scene;
  std::unique_ptr<tqhost::LayoutSession> session;

  LWItemID id(const std::string& name) const;
  // The bytes of the object file the module named for the frame; false when it named none.
  bool evaluate(const std::string& object, std::int32_t frame, std::string& file,
                std::string& bytes);
};

// Null with the reason in error.
std::unique_ptr<LayoutRun> StartLayout(const std::string& sceneText, std::string& error);

// The bolt object file text of a record with distinctive values, for "earlier" files.
std::string DistinctBoltFile();

}  // namespace tqfault
