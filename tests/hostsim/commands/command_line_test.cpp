// The thunderquill bolt and load commands as a user runs them: exit codes, messages and the
// LWOB files they write. Each case runs the built program in a folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bolt_file.h"
#include "file_io.h"
#include "lwob_file.h"
#include "temp_folder.h"

#ifndef TQ_HOST_BIN
#error "TQ_HOST_BIN must name the thunderquill program"
#endif
#ifndef TQ_SOURCE_DIR
#error "TQ_SOURCE_DIR must name the source tree"
#endif

namespace tqtest {
namespace {

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// is written by closing, adding an escaped quote and opening again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

class CommandLine : public ::testing::Test {
 protected:
  // Runs the program through the shell from inside the test's folder, so relative names in args
  // and the two capture files all land there. Each run overwrites the captures of the one before,
  // which is why they are read back at once.
  Result Run(const std::vector<std::string>& args) {
    std::string cmd = "cd " + Quoted(folder_.path()) + " && " + Quoted(TQ_HOST_BIN);
    for (const std::string& a : args) cmd += " " + Quoted(a);
    cmd += " >stdout.txt 2>stderr.txt";
    const int status = std::system(cmd.c_str());
    Result r;
    // -1 stands for a shell that did not exit normally; it equals none of the codes the tests
    // expect.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    tq::ReadWholeFile(file("stdout.txt"), r.out, 64u << 20);
    tq::ReadWholeFile(file("stderr.txt"), r.err, 64u << 20);
    return r;
  }
  std::string file(const std::string& name) const { return folder_.file(name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
  // Reads an object back through the host's own reader. The checks are EXPECTs, because a function
  // that returns a value cannot use ASSERT, so after a failure the caller still gets an object,
  // possibly an empty one. Assert its size before indexing into it.
  tqhost::LwobObject Object(const std::string& name) {
    tqhost::LwobObject o;
    std::string bytes, error;
    EXPECT_TRUE(tq::ReadWholeFile(file(name), bytes, tqhost::kMaxObjectFileBytes, error)) << error;
    EXPECT_TRUE(tqhost::ReadLwob(bytes, o, error)) << error;
    return o;
  }
  // Writes a small recipe with two control points, two branches and fixed seeds. The ASSERT inside
  // leaves only this helper, so a test goes on after a failed write, though it is marked as
  // failed.
  void WriteFork(const std::string& name) {
    tq::BoltParameters p;
    p.controlPoints.append({0, 0, 0});
    p.controlPoints.append({0, -10, 0});
    p.Branches = 2;
    p.BoltSeed = 3;
    p.BranchSeed = 4;
    ASSERT_TRUE(tq::WriteBoltFileAt(file(name), p));
  }

 private:
  // New for each test but shared by all runs within it, so files left by one run are there for the
  // next.
  TempFolder folder_;
};

// Two points 10 units apart along x, the shortest input that makes a bolt.
const std::string kTwo = "0 0 0, 10 0 0";

TEST_F(CommandLine, ExitCodesAndWhatIsWritten) {
  WriteFork("fork.tqo");
  ASSERT_TRUE(tq::ReplaceFile(file("foreign.txt"), "hello\n", tq::FileMode::Text));
  ASSERT_TRUE(tq::ReplaceFile(file("short.tqo"), "Thunderquill_Object_File\n1\n2\n0 0 0\n",
                              tq::FileMode::Text));
  struct Case {
    std::vector<std::string> args;
    int code;
    // Whether a.lwo must exist afterwards. This is separate from the code: runs that end with 3
    // still write the file, while --help ends with 0 and writes none.
    bool writes;
    const char* mentions;  // in stderr
  };
  // The codes follow a pattern to keep when adding cases: 1 when a file cannot be read or a folder
  // cannot be made, 2 when the command line or a file's content is refused, and 3 when the module
  // complains but the object is still written.
  const Case cases[] = {
      {{"bolt", "--points", kTwo, "--out", "a.lwo"}, 0, true, ""},
      {{"bolt", "--points=" + kTwo, "--out=a.lwo"}, 0, true, ""},
      {{"bolt", "--points", kTwo, "--cancel", "--out", "a.lwo"}, 0, true, ""},
      {{"bolt", "--points", "0 0 0", "--out", "a.lwo"}, 3, true, "requires 2 or more points"},
      {{"bolt", "--points", kTwo, "--set", "Segment Limit=Level", "--set", "Subdivide Level=10",
        "--set", "Sides=64", "--out", "a.lwo"},
       3,
       true,
       "Simplify parameters and try again."},
      {{"bolt", "--points", kTwo}, 2, false, "--out"},
      {{"bolt", "--out", "a.lwo"}, 2, false, "exactly one of --points and --select"},
      {{"bolt", "--points", kTwo, "--select", "x.lwo", "--out", "a.lwo"}, 2, false, "exactly one"},
      {{"bolt", "--points", "0 0", "--out", "a.lwo"}, 2, false, "three finite numbers"},
      {{"bolt", "--points", kTwo, "--set", "Sidez=4", "--out", "a.lwo"}, 2, false, "\"Sidez\""},
      {{"bolt", "--points", kTwo, "--set", "Sides=many", "--out", "a.lwo"}, 2, false, "integer"},
      {{"bolt", "--points", kTwo, "--set", "Sides", "--out", "a.lwo"}, 2, false, "LABEL=VALUE"},
      {{"bolt", "--points", kTwo, "--cancel", "--set", "Sides=4", "--out", "a.lwo"}, 0, true, ""},
      {{"bolt", "--select", "missing.lwo", "--out", "a.lwo"},
       1,
       false,
       "cannot read missing.lwo: No such file or directory"},
      {{"bolt", "--select", "fork.tqo", "--out", "a.lwo"}, 2, false, "is a bolt recipe"},
      {{"bolt", "--points", kTwo, "--workdir", "fork.tqo", "--out", "a.lwo"},
       1,
       false,
       "cannot make the folder fork.tqo"},
      {{"bolt", "--frobnicate"}, 2, false, "unknown option"},
      {{"bolt", "--points"}, 2, false, "needs a value"},
      {{"bolt", "--help"}, 0, false, ""},
      {{"load", "fork.tqo", "--out", "a.lwo"}, 0, true, ""},
      {{"load", "foreign.txt", "--out", "a.lwo"}, 2, false, "not a bolt recipe"},
      {{"load", "missing.tqo", "--out", "a.lwo"},
       1,
       false,
       "cannot read missing.tqo: No such file or directory"},
      {{"load", "short.tqo", "--out", "a.lwo"},
       2,
       false,
       "short.tqo:5: point 2 x: the file ends before it"},
      {{"load", ".", "--out", "a.lwo"}, 1, false, "cannot read .: Is a directory"},
      {{"load", "--out", "a.lwo"}, 2, false, "no bolt object file"},
      {{"load", "fork.tqo"}, 2, false, "--out"},
      {{"load", "fork.tqo", "other.tqo", "--out", "a.lwo"},
       2,
       false,
       "unexpected argument 'other.tqo'"},
      {{"load", "--help"}, 0, false, ""},
  };
  for (const Case& c : cases) {
    // A file left by the previous case would pass for this one's output. Removing a name that does
    // not exist is no error.
    std::filesystem::remove(file("a.lwo"));
    const Result r = Run(c.args);
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(r.code, c.code) << shown << "\n" << r.err;
    EXPECT_EQ(Exists("a.lwo"), c.writes) << shown;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << shown << "\n" << r.err;
    // A file that exists must also parse as LWOB; Object records a failure if it does not.
    if (c.writes) Object("a.lwo");
  }
}

TEST_F(CommandLine, BoltWritesTheGivenPointsAndTheLineBolt) {
  const Result r = Run({"bolt", "--points", kTwo, "--out", "a.lwo"});
  ASSERT_EQ(r.code, 0) << r.err;
  const tqhost::LwobObject o = Object("a.lwo");
  // The 2 given points and 17 that the bolt adds.
  ASSERT_EQ(o.pointCount(), 19u);
  // points is a flat list of x, y, z, so index 3 is the x of the second point.
  EXPECT_EQ(o.points[3], 10.0f);  // the given points come first, in order
  EXPECT_EQ(o.polygons.size(), 16u);
  EXPECT_EQ(o.surfaceNames, (std::vector<std::string>{"Default"}));
  EXPECT_NE(r.out.find("Segment Limit"), std::string::npos) << "the panel is printed";
}

TEST_F(CommandLine, ASecondRunSeesTheSeedsOfTheFirst) {
  // With the workdir set to the test's own folder, the module's default.tqo lands where the next
  // line can look for it.
  ASSERT_EQ(Run({"bolt", "--points", kTwo, "--workdir", ".", "--out", "a.lwo"}).code, 0);
  ASSERT_TRUE(Exists("default.tqo"));
  const Result second = Run({"bolt", "--points", kTwo, "--out", "b.lwo"});
  ASSERT_EQ(second.code, 0);
  const std::size_t at = second.out.find("Shape Seed ");
  ASSERT_NE(at, std::string::npos) << second.out;
  // Cuts out the one line that starts at the label; the check below then compares from the equals
  // sign on, so the padding before it does not matter.
  const std::string line = second.out.substr(at, second.out.find('\n', at) - at);
  EXPECT_EQ(line.substr(line.find('=')), "= 41") << line;
  // Every run loads the module afresh, so both drew the same seeds and built the same bolt.
  EXPECT_EQ(Object("a.lwo").points, Object("b.lwo").points);
}

// "Random Shape Seed" and "Random Branch Seed" are on by default; a fresh load of the module
// draws the same seeds every run, and the run names them so that they can be given.
TEST_F(CommandLine, TheSeedsTheModuleDrewAreNamedAndGivingThemMakesTheSameBolt) {
  const Result drawn = Run({"bolt", "--points", kTwo, "--out", "a.lwo"});
  ASSERT_EQ(drawn.code, 0) << drawn.err;
  EXPECT_NE(drawn.out.find("seeds drawn by the module: Shape Seed 41, Branch Seed 18467 (the same "
                           "bolt again: --set \"Shape Seed=41\" --set \"Branch Seed=18467\" --set "
                           "\"Random Shape Seed=0\" --set \"Random Branch Seed=0\")\n"),
            std::string::npos)
      << drawn.out;
  // Both random options are switched off along with giving the seeds, exactly as the printed hint
  // says. Nothing is drawn then, so the hint must be absent from this run.
  const Result given =
      Run({"bolt", "--points", kTwo, "--set", "Shape Seed=41", "--set", "Branch Seed=18467",
           "--set", "Random Shape Seed=0", "--set", "Random Branch Seed=0", "--out", "b.lwo"});
  ASSERT_EQ(given.code, 0) << given.err;
  EXPECT_EQ(given.out.find("seeds drawn"), std::string::npos) << given.out;
  EXPECT_EQ(Object("a.lwo").points, Object("b.lwo").points);
  // With one random option off, the hint names only the seed that was still drawn and only the
  // options needed to repeat it.
  const Result one =
      Run({"bolt", "--points", kTwo, "--set", "Random Branch Seed=0", "--out", "c.lwo"});
  EXPECT_NE(one.out.find("seeds drawn by the module: Shape Seed 41 (the same bolt again: --set "
                         "\"Shape Seed=41\" --set \"Random Shape Seed=0\")"),
            std::string::npos)
      << one.out;
}

// --seed: the host chooses the seeds from its own generator (the same for the same N on
// every platform) and answers them with the random options off, so the bolt varies with N.
TEST_F(CommandLine, SeedChoosesTheSeedsAndTheSameSeedTheSameBolt) {
  // Two runs with the same N. The exact seeds are pinned as well, so a change to the host's
  // generator shows up here even if both runs still agree with each other.
  for (const char* name : {"a.lwo", "b.lwo"}) {
    const Result r = Run({"bolt", "--points", kTwo, "--seed", "5", "--out", name});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Shape Seed         = 32013\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Branch Seed        = 25871\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("seeds drawn"), std::string::npos) << r.out;
  }
  EXPECT_EQ(Object("a.lwo").points, Object("b.lwo").points);
  ASSERT_EQ(Run({"bolt", "--points", kTwo, "--seed", "6", "--out", "c.lwo"}).code, 0);
  EXPECT_NE(Object("a.lwo").points, Object("c.lwo").points);
  // A seed given by --set takes precedence over the one that --seed would choose.
  const Result wins =
      Run({"bolt", "--points", kTwo, "--seed", "5", "--set", "Shape Seed=9", "--out", "d.lwo"});
  EXPECT_NE(wins.out.find("Shape Seed         = 9\n"), std::string::npos) << wins.out;
  // Only the exit code is checked for "time", as no particular seed can be expected from it.
  EXPECT_EQ(Run({"bolt", "--points", kTwo, "--seed", "time", "--out", "e.lwo"}).code, 0);
  // 4294967296 is 2^32, one more than 32 unsigned bits can hold, and 5x has a valid number
  // followed by something else. Each must be refused as a usage error.
  for (const char* bad : {"x", "-1", "4294967296", "5x"})
    EXPECT_EQ(Run({"bolt", "--points", kTwo, "--seed", bad, "--out", "f.lwo"}).code, 2) << bad;
}

TEST_F(CommandLine, CurvesAreWrittenAsPolygonsThroughTheirPoints) {
  const Result r = Run(
      {"bolt", "--points", kTwo, "--set", "Make Curve=1", "--set", "Branches=3", "--out", "c.lwo"});
  ASSERT_EQ(r.code, 0) << r.err;
  const tqhost::LwobObject o = Object("c.lwo");
  std::size_t vertices = 0;
  for (const auto& p : o.polygons) vertices += p.count;
  // A single curve would mean that Branches=3 had added none.
  EXPECT_GE(o.polygons.size(), 2u);
  // The two given points belong to no curve. The sum comes out right when the curves use every
  // other point once.
  EXPECT_EQ(vertices, o.pointCount() - 2);
  EXPECT_NE(r.out.find(std::to_string(o.polygons.size()) + " curves"), std::string::npos) << r.out;
}

TEST_F(CommandLine, SelectRunsOnTheObjectsPointsAndKeepsItsPolygons) {
  tqhost::LwobObject in;
  in.points = {0, 0, 0, 5, 0, 0, 5, 5, 0};
  in.addPolygon({0, 1, 2}, 1);
  in.surfaceNames = {"Rock"};
  // The length is given because a plain literal would end at the first null. LWOB ends a name with
  // a null and pads it to an even size: 4 letters, 1 null and 1 pad byte make 6.
  in.surfaceChunks = {std::string("Rock\0\0", 6)};
  std::string error;
  ASSERT_TRUE(tqhost::WriteLwobFile(file("in.lwo"), in, error)) << error;
  const Result r = Run({"bolt", "--select", "in.lwo", "--set", "Segment Limit=Level", "--set",
                        "Subdivide Level=0", "--out", "out.lwo"});
  ASSERT_EQ(r.code, 0) << r.err;
  const tqhost::LwobObject o = Object("out.lwo");
  // Level 0 adds no points between the given ones, so the bolt has as many points as its path: 3
  // read from the file and 3 new ones.
  ASSERT_EQ(o.pointCount(), 6u);
  EXPECT_EQ(std::vector<float>(o.points.begin(), o.points.begin() + 9), in.points);
  // The bolt's points are copies at the same positions, appended after the originals, whose
  // indices therefore stay valid for the old polygon.
  EXPECT_EQ(std::vector<float>(o.points.begin() + 9, o.points.end()), in.points);
  // The original triangle, still first, and one polygon for each of the 2 segments between 3
  // points.
  ASSERT_EQ(o.polygons.size(), 3u);
  const std::span<const std::uint16_t> first = o.polygonPoints(0);
  EXPECT_EQ(std::vector<std::uint16_t>(first.begin(), first.end()),
            (std::vector<std::uint16_t>{0, 1, 2}));
  // The new surface is appended. Putting it in front would shift the numbers by which existing
  // polygons refer to their surfaces.
  EXPECT_EQ(o.surfaceNames, (std::vector<std::string>{"Rock", "Default"}));
  EXPECT_EQ(o.surfaceChunks[0], in.surfaceChunks[0]);
}

TEST_F(CommandLine, PathsStayTheCallersWhileTheModuleWorksInTheWorkdir) {
  std::filesystem::create_directory(file("work"));
  WriteFork("fork.tqo");
  // Both file names are relative and must be resolved against the caller's folder, not against
  // work, while the module's own default.tqo must appear in work alone.
  ASSERT_EQ(Run({"load", "fork.tqo", "--workdir", "work", "--out", "f.lwo"}).code, 0);
  EXPECT_TRUE(Exists("f.lwo"));
  EXPECT_FALSE(Exists("work/f.lwo"));
  tq::BoltParameters saved;
  ASSERT_TRUE(tq::ReadBoltFileAt(file("work/default.tqo"), saved));
  EXPECT_EQ(saved.Branches, 2);  // the loaded file became the defaults
  EXPECT_FALSE(Exists("default.tqo"));
}

TEST_F(CommandLine, LoadingTwiceWritesTheSameFile) {
  WriteFork("fork.tqo");
  ASSERT_EQ(Run({"load", "fork.tqo", "--out", "1.lwo"}).code, 0);
  ASSERT_EQ(Run({"load", "fork.tqo", "--out", "2.lwo"}).code, 0);
  std::string a, b;
  // The files are compared byte by byte, so a difference in polygons, surfaces or their order
  // would show as well as one in the points.
  ASSERT_TRUE(tq::ReadWholeFile(file("1.lwo"), a, 64u << 20));
  ASSERT_TRUE(tq::ReadWholeFile(file("2.lwo"), b, 64u << 20));
  EXPECT_EQ(a, b);
}

TEST_F(CommandLine, TheExamplesRun) {
  // Run changes into the test's folder first, so the examples are reached through the source
  // tree's full path.
  const std::string examples = std::string(TQ_SOURCE_DIR) + "/examples/";
  const Result load = Run({"load", examples + "fork.tqo", "--out", "fork.lwo"});
  EXPECT_EQ(load.code, 0) << load.err;
  // A loose lower bound, as for the points below: it catches an empty or nearly empty bolt without
  // fixing the exact shape.
  EXPECT_GT(Object("fork.lwo").polygons.size(), 10u);
  const Result bolt =
      Run({"bolt", "--select", examples + "strike_path.lwo", "--set", "Sides=6", "--set",
           "Start Radius=0.3", "--set", "End Radius=0.05", "--out", "strike.lwo"});
  EXPECT_EQ(bolt.code, 0) << bolt.err;
  EXPECT_GT(Object("strike.lwo").pointCount(), 100u);
}

}  // namespace
}  // namespace tqtest
