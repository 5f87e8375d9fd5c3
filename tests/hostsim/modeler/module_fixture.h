// ModuleFixture: the real zarqi_md.p loaded through the replacement host, in a fresh working
// folder of its own (where the module reads and writes "default.tqo"), as Modeler loads it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bolt_file.h"
#include "modeler_host.h"
#include "module_loader.h"
#include "temp_folder.h"
#include "working_directory.h"

#ifndef TQ_MODULE_DIR
#error "TQ_MODULE_DIR must name the folder holding zarqi_md.p"
#endif

namespace tqtest {

using Point = std::array<double, 3>;

inline constexpr const char* kTwistLabel = "Twist (0.0-1.0)";

// The C runtime's rand() sequence from state 1, written out here independently.
inline std::vector<std::int32_t> RuntimeRandSequence(int n) {
  std::vector<std::int32_t> out;
  std::uint32_t state = 1;
  for (int i = 0; i < n; ++i) {
    state = state * 214013u + 2531011u;
    out.push_back(std::int32_t((state >> 16) & 0x7FFF));
  }
  return out;
}

inline tqhost::Mesh MeshOf(const std::vector<Point>& points, bool selected = true) {
  tqhost::Mesh mesh;
  for (const Point& p : points) mesh.points.push_back({{p[0], p[1], p[2]}, selected});
  return mesh;
}

class ModuleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    inFolder_ = std::make_unique<tqhost::ScopedWorkingDirectory>(folder_.path());
    ASSERT_TRUE(inFolder_->ok()) << inFolder_->error();
  }
  void TearDown() override {
    module_.reset();
    inFolder_.reset();
  }

  // Loads the module (startup reads "default.tqo" from the folder).
  void Load() {
    std::string error;
    module_ = tqhost::LoadedModule::Open(std::string(TQ_MODULE_DIR) + "/zarqi_md.p", error);
    ASSERT_TRUE(module_) << error;
  }
  // Shuts the module down and unloads the library (dlclose), as the host does at exit.
  void Unload() { module_.reset(); }
  bool loaded() const { return module_ != nullptr; }
  tqhost::LoadedModule& module() { return *module_; }

  // A host holding the mesh, with the panel answered by the given script.
  static std::unique_ptr<tqhost::ModelerHost> Host(tqhost::Mesh mesh,
                                                   tqhost::PanelAnswers answers) {
    auto host = std::make_unique<tqhost::ModelerHost>();
    host->mesh() = std::move(mesh);
    host->panels().setAnswers(std::move(answers));
    host->messages().setOutput(nullptr);
    return host;
  }

  // One activation of the bolt command on the host.
  void Run(tqhost::ModelerHost& host) {
    if (!module_) Load();
    std::string error;
    ASSERT_TRUE(host.runCommand(*module_, error)) << error;
    EXPECT_EQ(host.lastActivationResult(), 0);
  }

  std::unique_ptr<tqhost::ModelerHost> RunBolt(const std::vector<Point>& points,
                                               tqhost::PanelAnswers answers) {
    auto host = Host(MeshOf(points), std::move(answers));
    Run(*host);
    return host;
  }

  // What the panel of a cancelled run shows: the values the module keeps.
  std::unique_ptr<tqhost::ModelerHost> Peek() { return RunBolt({}, {{}, true}); }

  // The defaults the module wrote at shutdown (unloads it first).
  tq::BoltParameters SavedDefaults() {
    Unload();
    tq::BoltParameters saved;
    EXPECT_TRUE(tq::ReadBoltFileAt(folder_.file("default.tqo"), saved));
    return saved;
  }

  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
  std::unique_ptr<tqhost::ScopedWorkingDirectory> inFolder_;
  std::unique_ptr<tqhost::LoadedModule> module_;
};

// The last value the module set into the control with this label.
inline const tqhost::PanelCall* LastSet(const tqhost::ModelerHost& host, const std::string& label) {
  const tqhost::PanelCall* found = nullptr;
  for (const tqhost::PanelCall& c : host.panels().calls())
    if (c.op == tqhost::PanelOp::SetValue && c.label == label) found = &c;
  return found;
}

inline std::int32_t ShownInt(const tqhost::ModelerHost& host, const std::string& label) {
  const tqhost::PanelCall* c = LastSet(host, label);
  EXPECT_NE(c, nullptr) << label;
  return c ? c->intValue : -999999;
}

inline double ShownReal(const tqhost::ModelerHost& host, const std::string& label) {
  const tqhost::PanelCall* c = LastSet(host, label);
  EXPECT_NE(c, nullptr) << label;
  return c ? c->realValue : -999999.0;
}

inline std::vector<tqhost::MeshPolygon> PolygonsOf(const tqhost::Mesh& mesh,
                                                   tqhost::PolygonKind kind) {
  std::vector<tqhost::MeshPolygon> out;
  for (const auto& p : mesh.polygons)
    if (p.kind == kind) out.push_back(p);
  return out;
}

inline tqhost::PanelAnswers Answers(std::vector<std::pair<std::string, std::string>> values) {
  return {std::move(values), false};
}

}  // namespace tqtest
