// The real module's object loader, given bolt files through the host's object import.
#include <gtest/gtest.h>

#include <fstream>

#include "file_io.h"
#include "module_fixture.h"

namespace tqtest {
namespace {

using tqhost::ImportOp;
using tqhost::ObjectImport;
using tqhost::PolygonKind;

// Sets both seeds, so that the module builds the same branched bolt on each run. The tests that
// compare lines with curves differ in makeCurve alone.
tq::BoltParameters Fork(std::int32_t makeCurve) {
  tq::BoltParameters p;
  p.controlPoints.append({0, 0, 0});
  p.controlPoints.append({4, -10, 1});
  p.controlPoints.append({2, -20, 0});
  p.SegLen = 0.5;
  p.Twist = 0.4;
  p.Branches = 4;
  p.MakeCurve = makeCurve;
  p.BoltSeed = 1234;
  p.BranchSeed = 567;
  return p;
}

class ObjectLoader : public ModuleFixture {
 protected:
  // The file lands in the fixture's folder, which is also the working folder. Writing
  // "default.tqo" before the module is loaded therefore sets its startup defaults.
  std::string Write(const std::string& name, const tq::BoltParameters& p) {
    const std::string path = folder().file(name);
    EXPECT_TRUE(tq::WriteBoltFileAt(path, p));
    return path;
  }
  // Loads the module on first use and keeps it for later calls, so settings carry over from one
  // file to the next within a test. The host lasts for one call, while the import is returned with
  // its result, calls and mesh.
  std::unique_ptr<ObjectImport> LoadFile(const std::string& path) {
    if (!loaded()) Load();
    auto import = std::make_unique<ObjectImport>(path);
    tqhost::ModelerHost host;
    std::string error;
    // A file the module turns down still counts as a successful run here. The verdict on the file
    // is in the import's result.
    EXPECT_TRUE(host.runLoader(module(), *import, error)) << error;
    EXPECT_EQ(host.lastActivationResult(), 0);
    return import;
  }
};

// Positions are compared exactly and in order, since a repeated build should give the same numbers
// and not merely close ones. Surfaces and selection are left out.
bool SameGeometry(const tqhost::Mesh& a, const tqhost::Mesh& b) {
  // Equal sizes are checked first, because the loops below index both meshes with the bounds of
  // the first.
  if (a.points.size() != b.points.size() || a.polygons.size() != b.polygons.size()) return false;
  for (std::size_t i = 0; i < a.points.size(); ++i)
    for (int k = 0; k < 3; ++k)
      if (a.points[i].position[k] != b.points[i].position[k]) return false;
  for (std::size_t i = 0; i < a.polygons.size(); ++i)
    if (a.polygons[i].vertices != b.polygons[i].vertices ||
        a.polygons[i].kind != b.polygons[i].kind)
      return false;
  return true;
}

TEST_F(ObjectLoader, LinesOnePolygonPerSegmentAndTheCallsInOrder) {
  auto import = LoadFile(Write("fork.tqo", Fork(0)));
  ASSERT_EQ(import->result(), LWOBJIM_OK);
  const tqhost::Mesh& mesh = import->mesh();
  EXPECT_EQ(import->refusedCalls(), 0);
  ASSERT_GT(mesh.points.size(), 3u);
  EXPECT_EQ(import->announcedPoints(),
            (std::vector<std::int32_t>{std::int32_t(mesh.points.size())}));
  const auto& calls = import->calls();
  EXPECT_EQ(calls.front().op, ImportOp::Begin);
  EXPECT_EQ(calls[1].op, ImportOp::NumPoints);
  EXPECT_EQ(calls.back().op, ImportOp::Done);
  std::size_t pointCalls = 0;
  // Counts just the calls that carry one point. A call with more would add points to the mesh
  // without being counted here, and the totals would differ.
  for (const auto& c : calls) pointCalls += c.op == ImportOp::Points && c.count == 1 ? 1 : 0;
  EXPECT_EQ(pointCalls, mesh.points.size());

  for (const auto& p : mesh.polygons) {
    EXPECT_EQ(p.kind, PolygonKind::Face);
    EXPECT_EQ(p.vertices.size(), 2u);
  }
  // The main chain runs through the control points, first to last.
  EXPECT_EQ(mesh.points.front().position[0], 0.0);
  EXPECT_EQ(mesh.polygons.front().vertices, (std::vector<std::uint32_t>{0, 1}));
}

TEST_F(ObjectLoader, MakeCurveGivesOneCurvePerChain) {
  auto lines = LoadFile(Write("lines.tqo", Fork(0)));
  auto curves = LoadFile(Write("curves.tqo", Fork(1)));
  ASSERT_EQ(curves->result(), LWOBJIM_OK);
  const tqhost::Mesh& mesh = curves->mesh();
  // Both files use the same seeds, so the choice of lines or curves must not change the number of
  // points.
  ASSERT_EQ(mesh.points.size(), lines->mesh().points.size());
  std::size_t vertices = 0;
  for (const auto& p : mesh.polygons) {
    EXPECT_EQ(p.kind, PolygonKind::Curve);
    vertices += p.vertices.size();
  }
  // Each chain has its own points, so the vertices of the curves add up to the number of points.
  EXPECT_EQ(vertices, mesh.points.size());
  EXPECT_GE(mesh.polygons.size(), 2u);
  // A chain of n points makes n - 1 line segments, so there is one line fewer than points for each
  // chain. Chains of 5 and 3 points, for example, have 8 points and 6 lines.
  EXPECT_EQ(lines->mesh().polygons.size(), mesh.points.size() - mesh.polygons.size());
}

TEST_F(ObjectLoader, TheSameFileTwiceGivesIdenticalGeometryAcrossLoadsToo) {
  const std::string path = Write("fork.tqo", Fork(0));
  auto first = LoadFile(path);
  // The module is still loaded, so this fails if the first build leaves something behind that
  // changes the next, such as the state of a random sequence.
  auto second = LoadFile(path);
  EXPECT_TRUE(SameGeometry(first->mesh(), second->mesh()));
  // Unloading and loading again starts the module afresh, with the defaults it saved at shutdown.
  Unload();
  Load();
  auto third = LoadFile(path);
  EXPECT_TRUE(SameGeometry(first->mesh(), third->mesh()));
}

TEST_F(ObjectLoader, AForeignFileIsNotTakenAndTheDefaultsStay) {
  // These settings differ from the built-in ones, so a loader that reset or overwrote the defaults
  // while turning a file down would be noticed.
  tq::BoltParameters custom = Fork(1);
  custom.controlPoints.clear();
  custom.controlPoints.append({7, 7, 7});
  // This has to come before the first LoadFile, because the module reads its defaults at startup.
  Write("default.tqo", custom);
  const std::string foreign = folder().file("foreign.lwo");
  ASSERT_TRUE(tq::ReplaceFile(foreign, std::string("FORM\0\0\0\4LWOB", 12), tq::FileMode::Binary));
  // Differs from the real marker in its letter case, so the match has to be case-sensitive.
  const std::string lowercase = folder().file("lower.tqo");
  ASSERT_TRUE(tq::ReplaceFile(lowercase, "thunderquill_object_file 1 0\n", tq::FileMode::Text));
  for (const std::string& path : {foreign, lowercase}) {
    auto import = LoadFile(path);
    EXPECT_EQ(import->result(), LWOBJIM_NOREC) << path;
    EXPECT_TRUE(import->calls().empty()) << path;
  }
  // Unloading makes the module write out its defaults. They are compared as file text, which
  // covers what the format stores without comparing field by field.
  const tq::BoltParameters saved = SavedDefaults();
  EXPECT_EQ(tq::WriteBoltFile(saved), tq::WriteBoltFile(custom));
}

TEST_F(ObjectLoader, AMissingFileGetsNoAnswer) {
  auto import = LoadFile(folder().file("absent.tqo"));
  // The import starts with this value, so seeing it here means the loader set no result.
  EXPECT_EQ(import->result(), ObjectImport::kNoResult);
  EXPECT_TRUE(import->calls().empty());
}

TEST_F(ObjectLoader, AFileThatEndsEarlyHandsOverNothing) {
  const std::string path = folder().file("short.tqo");
  // The text stops after two numbers of a point that needs three.
  ASSERT_TRUE(
      tq::ReplaceFile(path, "Thunderquill_Object_File\n1\n3\n0 0 0\n4 -10\n", tq::FileMode::Text));
  auto import = LoadFile(path);
  // The loader has to give an answer, and it must not be success. Which failure code it picks is
  // left open.
  EXPECT_NE(import->result(), LWOBJIM_OK);
  EXPECT_NE(import->result(), ObjectImport::kNoResult);
  EXPECT_TRUE(import->mesh().points.empty());
  EXPECT_EQ(import->refusedCalls(), 0);
}

TEST_F(ObjectLoader, TheLoadedSettingsAreTheNextCommandsDefaults) {
  // The import is dropped at once, as this test is about the settings that stay in the module.
  LoadFile(Write("fork.tqo", Fork(1)));
  // Runs the command with a cancelled panel, so the kept values are shown and no bolt is built
  // from them.
  auto shown = Peek();
  EXPECT_EQ(ShownReal(*shown, kTwistLabel), 0.4);
  EXPECT_EQ(ShownInt(*shown, "Branches"), 4);
  EXPECT_EQ(ShownInt(*shown, "Shape Seed"), 1234);
  EXPECT_EQ(ShownInt(*shown, "Branch Seed"), 567);
  EXPECT_EQ(ShownInt(*shown, "Segment Limit"), 0);
  EXPECT_EQ(ShownInt(*shown, "Make Curve"), 1);
  // This unloads the module, so it comes after the panel checks. The control points do not appear
  // in those checks, so they are verified through the saved file.
  const tq::BoltParameters saved = SavedDefaults();
  EXPECT_EQ(saved.controlPoints.count(), 3);
  EXPECT_EQ(saved.SegLen, 0.5);
}

}  // namespace
}  // namespace tqtest
