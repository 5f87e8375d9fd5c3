// LayoutFixture: the real zarqi_lw.p driven through the replacement Layout host, exactly as
// thunderquill drives it, in a fresh working folder of its own (where the module reads
// "default.tqo" and "default.tgt" and writes its object files).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "file_io.h"
#include "layout_session.h"
#include "lwob_file.h"
#include "scene_parser.h"
#include "temp_folder.h"
#include "working_directory.h"

#ifndef TQ_MODULE_DIR
#error "TQ_MODULE_DIR must name the folder holding zarqi_lw.p"
#endif

namespace tqtest {

inline std::string ModuleFile() {
  return std::string(TQ_MODULE_DIR) + "/zarqi_lw.p";
}

// A scene file's text: the header, then the given items.
inline std::string SceneText(const std::string& items, int first = 1, int last = 60,
                             double fps = 30.0) {
  return "ThunderquillScene 1\nFirstFrame " + std::to_string(first) + "\nLastFrame " +
         std::to_string(last) + "\nFramesPerSecond " + std::to_string(fps) + "\n" + items;
}

// An object carrying the handler with the given block lines between Version and End.
inline std::string Carrier(const std::string& name, const std::string& key,
                           const std::string& block) {
  return "Object " + name + "\n  Key " + key + "\n  Plugin ObjReplacementHandler Thunderquill\n" +
         "Version 1\n" + block + "End\n  EndPlugin\n";
}

inline std::string Item(const std::string& kind, const std::string& name,
                        const std::vector<std::string>& keys) {
  std::string out = kind + " " + name + "\n";
  for (const std::string& k : keys) out += "  Key " + k + "\n";
  return out;
}

// Target lines with the given parameters after the Target line.
inline std::string Target(const std::string& name, const std::string& more = "") {
  return "  Target @" + name + "\n    BoltSeed 7\n    BranchSeed 3\n" + more;
}

class LayoutFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    inFolder_ = std::make_unique<tqhost::ScopedWorkingDirectory>(folder_.path());
    ASSERT_TRUE(inFolder_->ok()) << inFolder_->error();
  }
  void TearDown() override {
    session_.reset();
    inFolder_.reset();
  }

  // Parses the scene and starts a session on it (module loaded, instances made and loaded).
  void Start(const std::string& text) {
    scene_ = std::make_unique<tqhost::Scene>();
    std::string error;
    ASSERT_TRUE(tqhost::ParseScene(text, "test.scene", *scene_, error)) << error;
    session_ = tqhost::LayoutSession::Start(ModuleFile(), *scene_, error);
    ASSERT_TRUE(session_) << error;
  }
  // Ends the session: instances destroyed, module shut down and unloaded.
  void Stop() { session_.reset(); }

  LWItemID Id(const std::string& name) const {
    const tqhost::SceneItem* item = scene_->findByName(name);
    EXPECT_TRUE(item) << name;
    return item ? item->id : LW_NULL_ITEM;
  }

  // Evaluates the object and returns the bytes of the file the module named ("" for none).
  std::string Evaluate(const std::string& object, int frame) {
    const auto file = session_->evaluate(Id(object), frame);
    if (!file) return "";
    lastFile_ = *file;
    std::string bytes;
    EXPECT_TRUE(tq::ReadWholeFile(*file, bytes, 64u << 20)) << *file;
    return bytes;
  }
  tqhost::LwobObject EvaluateObject(const std::string& object, int frame) {
    const std::string bytes = Evaluate(object, frame);
    tqhost::LwobObject lwob;
    std::string error;
    EXPECT_TRUE(tqhost::ReadLwob(bytes, lwob, error)) << error;
    return lwob;
  }
  std::vector<std::string> Save(const std::string& object) {
    return session_->saveBlock(Id(object));
  }
  // The identifiers of the targets in the order the instance keeps them.
  std::vector<LWItemID> TargetOrder(const std::string& object);

  TempFolder folder_;
  std::unique_ptr<tqhost::ScopedWorkingDirectory> inFolder_;
  std::unique_ptr<tqhost::Scene> scene_;
  std::unique_ptr<tqhost::LayoutSession> session_;
  std::string lastFile_;
};

inline std::vector<LWItemID> LayoutFixture::TargetOrder(const std::string& object) {
  std::vector<LWItemID> out;
  for (const std::string& line : Save(object)) {
    unsigned id = 0;
    if (std::sscanf(line.c_str(), "  Target 0x%X", &id) == 1) out.push_back(LWItemID(id));
  }
  std::reverse(out.begin(), out.end());  // the block lists the targets last to first
  return out;
}

// Whether the object has a point exactly at (x, y, z) (as 32-bit floats).
inline bool HasPoint(const tqhost::LwobObject& o, double x, double y, double z) {
  for (std::size_t i = 0; i < o.pointCount(); ++i)
    if (o.points[3 * i] == float(x) && o.points[3 * i + 1] == float(y) &&
        o.points[3 * i + 2] == float(z))
      return true;
  return false;
}

}  // namespace tqtest
