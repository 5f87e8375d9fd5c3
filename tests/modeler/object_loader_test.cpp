/*
 * Writes small bolt files to the temporary directory, runs the object loader on them against a
 * recording import structure, and checks the result code, the geometry handed over and the
 * settings kept. Expected geometry comes from reading and generating the same text again with a
 * fresh generator context, then walking the nodes in emission order. The fixture starts from
 * settings unlike the files' own, so a refused load can be told from an accepted one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "bolt_command.h"
#include "bolt_file.h"
#include "bolt_generator.h"
#include "fake_modeler_host.h"
#include "object_loader.h"
#include "server_activation.h"

namespace {

using tqtest::FakeObjectImport;

// The stream is a temporary, flushed and closed at the end of its statement, before a loader opens
// the path. Binary mode keeps line ends and zero bytes as given, and a repeated name overwrites
// the earlier file.
std::string WriteTemp(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + "tq_loader_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Fields in order: header, 1, point count, two points, segLen, twist 0.4, 4 branches, segment
// limit, curve flag, shape seed 5, branch seed 6. With segmentLimit 1 the segLen place carries a
// subdivision level, so BoltText(0, 1, 20) writes 20.000000 there.
std::string BoltText(int makeCurve, int segmentLimit = 0, double segLen = 1.0) {
  return "Thunderquill_Object_File\n1\n2\n0 0 0\n20 0 0\n" + std::to_string(segLen) + "\n0.4\n4\n" +
         std::to_string(segmentLimit) + "\n" + std::to_string(makeCurve) + "\n5\n6\n";
}

class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest() {
    state.defaults.Twist = 0.7;
    state.defaults.BoltSeed = 99;
    state.defaults.controlPoints.append({9, 9, 9});
  }

  void load(FakeObjectImport& import) {
    state.loaderLocal = import.record();
    tq::LoadBoltObject(state);
    EXPECT_EQ(import.wrongData, 0);
    EXPECT_EQ(import.reservedGiven, 0);
  }

  void expectDefaultsUnchanged() const {
    EXPECT_EQ(state.defaults.Twist, 0.7);
    EXPECT_EQ(state.defaults.BoltSeed, 99);
    ASSERT_EQ(state.defaults.controlPoints.count(), 1);
    EXPECT_EQ(state.defaults.controlPoints.get(0).x, 9.0);
  }

  tq::ModelerState state;
};

tq::BoltPtr BoltOf(const std::string& text) {
  tq::BoltParameters p;
  tq::ReadBoltFile(text, p);
  tq::GeneratorContext fresh;
  return tq::GenerateBolt(fresh, p);
}

// Node positions in the order the emission numbers them: each chain, then its branches.
void emissionOrder(const tq::Bolt& chain, std::vector<float>& out) {
  // A chain is numbered whole before its branches: a main chain of 5 nodes with a branch at its
  // second node takes 0 to 4, and the branch starts at 5. Coordinates are narrowed to float to
  // match the import's.
  for (const tq::BoltNode* n = chain.head; n; n = n->next)
    out.insert(out.end(), {float(n->position.x), float(n->position.y), float(n->position.z)});
  for (const tq::BoltNode* n = chain.head; n; n = n->next)
    if (n->branch) emissionOrder(*n->branch, out);
}

// Counts the chain itself plus its branches at any depth. A chain of n nodes has n - 1 segments,
// so 12 nodes in 3 chains give 9 line polygons.
int countChains(const tq::Bolt& chain) {
  int chains = 1;
  for (const tq::BoltNode* n = chain.head; n; n = n->next)
    if (n->branch) chains += countChains(*n->branch);
  return chains;
}

TEST_F(LoaderTest, ForeignFileIsAnsweredNotOursAndChangesNothing) {
  // The length 12 is passed because the text holds zero bytes; without it the string would end
  // after FORM.
  FakeObjectImport import(WriteTemp("foreign", std::string("FORM\0\0\0\x04LWOB", 12)));
  load(import);
  EXPECT_EQ(import.result(), LWOBJIM_NOREC);
  EXPECT_TRUE(import.callOrder.empty());
  expectDefaultsUnchanged();
}

TEST_F(LoaderTest, MissingFileLeavesTheResultUnwritten) {
  FakeObjectImport import(::testing::TempDir() + "tq_loader_no_such_file.tqo");
  load(import);
  EXPECT_EQ(import.result(), FakeObjectImport::kUnset);
  EXPECT_TRUE(import.callOrder.empty());
  expectDefaultsUnchanged();
}

TEST_F(LoaderTest, LineBoltFileGivesOnePolygonPerSegment) {
  const std::string text = BoltText(0);
  FakeObjectImport import(WriteTemp("lines.tqo", text));
  load(import);
  ASSERT_EQ(import.result(), LWOBJIM_OK);

  const auto bolt = BoltOf(text);
  ASSERT_GT(countChains(*bolt), 1);
  const int nodes = tq::CountNodes(*bolt);
  // One begin, one point count, the points, the polygons, one done; the pattern leaves no room for
  // surface or data calls.
  EXPECT_TRUE(std::regex_match(import.callOrder, std::regex("bnp+P+d")));
  EXPECT_EQ(import.announced, std::vector<std::int32_t>{nodes});
  std::vector<float> expected;
  emissionOrder(*bolt, expected);
  EXPECT_EQ(import.points, expected);
  EXPECT_EQ(import.polygons.size(), std::size_t(nodes - countChains(*bolt)));
  for (const auto& p : import.polygons) {
    EXPECT_EQ(p.vertices.size(), 2u);
    EXPECT_EQ(p.flags, 0);
    EXPECT_EQ(p.surface, 1);
  }

  // The file's settings are the module's defaults now.
  EXPECT_EQ(state.defaults.Twist, 0.4);
  EXPECT_EQ(state.defaults.Branches, 4);
  EXPECT_EQ(state.defaults.BoltSeed, 5);
  EXPECT_EQ(state.defaults.BranchSeed, 6);
  // Two, not three: the fixture's own point is replaced, not added to.
  EXPECT_EQ(state.defaults.controlPoints.count(), 2);
}

TEST_F(LoaderTest, CurveBoltFileGivesOneCurvePerChain) {
  const std::string text = BoltText(1);
  FakeObjectImport import(WriteTemp("curves.tqo", text));
  load(import);
  ASSERT_EQ(import.result(), LWOBJIM_OK);
  const auto bolt = BoltOf(text);
  ASSERT_EQ(import.polygons.size(), std::size_t(countChains(*bolt)));
  for (const auto& p : import.polygons) EXPECT_EQ(p.flags, 1);
  // The main chain's curve comes first and runs through its points in order.
  std::vector<std::uint16_t> main;
  // The size is taken before each push, giving 0, 1, 2 and so on, which are the main chain's
  // numbers because it is emitted first.
  for (const tq::BoltNode* n = bolt->head; n; n = n->next)
    main.push_back(std::uint16_t(main.size()));
  EXPECT_EQ(import.polygons.front().vertices, main);
}

TEST_F(LoaderTest, LoadingTheSameFileTwiceGivesTheSameGeometry) {
  const std::string path = WriteTemp("twice.tqo", BoltText(0));
  std::vector<float> points;
  std::vector<std::vector<std::uint16_t>> polygons;
  {
    FakeObjectImport import(path);
    load(import);
    points = import.points;
    for (const auto& p : import.polygons) polygons.push_back(p.vertices);
  }
  state.defaults.Twist = 1.1;  // whatever happened in between
  FakeObjectImport again(path);
  load(again);
  EXPECT_EQ(again.points, points);
  ASSERT_EQ(again.polygons.size(), polygons.size());
  for (std::size_t i = 0; i < polygons.size(); ++i)
    EXPECT_EQ(again.polygons[i].vertices, polygons[i]);
}

TEST_F(LoaderTest, FileThatEndsEarlyIsRefusedAsDamaged) {
  // Dropping the last two characters removes the 6 and its line end; cutting at the find position
  // + 4 leaves "20 0", a point without z.
  const std::string whole = BoltText(0);
  // Cut before the last field, inside the points, after the count, after the header.
  for (const std::string& text :
       {whole.substr(0, whole.size() - 2), whole.substr(0, whole.find("20 0 0") + 4),
        std::string("Thunderquill_Object_File\n1\n2\n"),
        std::string("Thunderquill_Object_File\n")}) {
    SCOPED_TRACE(text);
    FakeObjectImport import(WriteTemp("short.tqo", text));
    load(import);
    EXPECT_EQ(import.result(), LWOBJIM_BADFILE);
    EXPECT_TRUE(import.callOrder.empty());
    expectDefaultsUnchanged();
  }
}

TEST_F(LoaderTest, BoltTooLargeForPointNumbersIsRefused) {
  // Polygons name points by 16-bit numbers, which can tell at most 65536 apart. Level 20 goes past
  // that, and the refusal must come before begin, so the host sees no partial object.
  FakeObjectImport import(WriteTemp("large.tqo", BoltText(0, 1, 20)));
  load(import);
  EXPECT_EQ(import.result(), LWOBJIM_BADFILE);
  EXPECT_TRUE(import.callOrder.empty());
  expectDefaultsUnchanged();
}

TEST_F(LoaderTest, FileWithoutControlPointsLoadsAnEmptyObject) {
  tq::BoltParameters empty;
  empty.Twist = 0.25;
  FakeObjectImport import(WriteTemp("empty.tqo", tq::WriteBoltFile(empty)));
  load(import);
  EXPECT_EQ(import.result(), LWOBJIM_OK);
  EXPECT_EQ(import.callOrder, "bnd");
  EXPECT_EQ(import.announced, std::vector<std::int32_t>{0});
  EXPECT_EQ(state.defaults.Twist, 0.25);
  EXPECT_EQ(state.defaults.controlPoints.count(), 0);
}

TEST_F(LoaderTest, ActivationStoresTheStructureAndClearsTheCommand) {
  FakeObjectImport import(WriteTemp("activation.tqo", BoltText(0)));
  LWModCommand command{};
  state.commandLocal = &command;
  // Answers null for any service, so a successful load shows that the loader needs none from the
  // host.
  LWGlobalFunc* global = [](const char*, std::int32_t) -> void* { return nullptr; };
  EXPECT_EQ(tq::ActivateObjectLoader(global, import.record(), &state), 0);
  EXPECT_EQ(state.loaderLocal, import.record());
  EXPECT_EQ(state.commandLocal, nullptr);
  EXPECT_EQ(state.hostGlobal, global);
  EXPECT_EQ(import.result(), LWOBJIM_OK);
  // A return of 0 does not prove that a file was loaded: activation gives it for a null state too.
  EXPECT_EQ(tq::ActivateObjectLoader(global, import.record(), nullptr), 0);
}

TEST_F(LoaderTest, NextCommandPanelShowsTheLoadedSettings) {
  FakeObjectImport import(WriteTemp("panel.tqo", BoltText(1, 1, 3)));
  load(import);
  ASSERT_EQ(import.result(), LWOBJIM_OK);

  tqtest::FakeModelerHost host;
  host.acceptPanel = false;
  state.hostGlobal = host.global();
  tq::ModuleContext context;
  tq::BoltCommand(state, context);
  EXPECT_EQ(host.control("Twist (0.0-1.0)").doubleValue, 0.4);
  EXPECT_EQ(host.control("Branches").intValue, 4);
  EXPECT_EQ(host.control("Shape Seed").intValue, 5);
  EXPECT_EQ(host.control("Branch Seed").intValue, 6);
  EXPECT_EQ(host.control("Segment Limit").intValue, 1);
  EXPECT_EQ(host.control("Make Curve").intValue, 1);
}

}  // namespace
