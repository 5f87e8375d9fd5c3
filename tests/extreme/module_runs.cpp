/*
 * Builds scene text around a handler block, parses it and starts a Layout session on it, then
 * evaluates objects by name and reads back the file the module named. StartLayout must succeed
 * before a run's other methods are used.
 */
#include "module_runs.h"

#include "bolt_file.h"
#include "file_io.h"
#include "scene_parser.h"

namespace tqfault {

std::string SceneWithSource(const std::string& blockLines) {
  // Every line in blockLines needs its own newline, since "End" is appended directly after it.
  return "ThunderquillScene 1\nFirstFrame 1\nLastFrame 60\nFramesPerSecond 30\n"
         "Object Source\n  Key 0 0 0 0\n  Plugin ObjReplacementHandler Thunderquill\n"
         "Version 1\n" +
         blockLines + "End\n  EndPlugin\nObject Ball\n  Key 0 10 0 0\n";
}

std::string BallTarget(const std::string& parameterLines) {
  return "  Target @Ball\n    BoltSeed 7\n    BranchSeed 3\n" + parameterLines;
}

LWItemID LayoutRun::id(const std::string& name) const {
  const tqhost::SceneItem* item = scene->findByName(name);
  return item ? item->id : LW_NULL_ITEM;
}

bool LayoutRun::evaluate(const std::string& object, std::int32_t frame, std::string& file,
                         std::string& bytes) {
  const auto named = session->evaluate(id(object), frame);
  if (!named) return false;
  file = *named;
  // Cleared first and the read's result ignored: true means only that a file was named, so callers
  // must check bytes themselves.
  bytes.clear();
  (void)tq::ReadWholeFile(file, bytes, 64u << 20);
  return true;
}

std::unique_ptr<LayoutRun> StartLayout(const std::string& sceneText, std::string& error) {
  auto run = std::make_unique<LayoutRun>();
  // The session works on this scene; declared first in LayoutRun, it is destroyed after the
  // session.
  run->scene = std::make_unique<tqhost::Scene>();
  if (!tqhost::ParseScene(sceneText, "fault.scene", *run->scene, error)) return nullptr;
  run->session = tqhost::LayoutSession::Start(LayoutModule(), *run->scene, error);
  if (!run->session) return nullptr;
  return run;
}

std::string DistinctBoltFile() {
  tq::BoltParameters p;
  p.controlPoints.append({1, 2, 3});
  p.controlPoints.append({-4, 5.5, 6});
  p.SegLen = 0.25;
  p.Twist = 0.75;
  p.Branches = 5;
  p.SegmentLimit = 1;
  p.MakeCurve = 1;
  p.BoltSeed = 4242;
  p.BranchSeed = 99;
  return tq::WriteBoltFile(p);
}

}  // namespace tqfault
