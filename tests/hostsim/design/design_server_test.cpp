// The designer's server through an HTTP client: the geometry it answers is what
// `thunderquill load` makes of the same recipe, and it refuses what is not the page's: a
// missing token, a foreign Host, names outside the working folder, oversized bodies.
#include <httplib.h>
#include <cctype>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "design_server.h"
#include "file_io.h"
#include "lwob_file.h"
#include "modeler_host.h"
#include "run_program.h"
#include "temp_folder.h"

namespace tqhost {
namespace {

using nlohmann::json;

// Sends requests to a DesignServer working in a temporary folder and compares its answers with the
// files there and with what the thunderquill program makes of the same recipe. The fixture serves
// on a second thread and keeps a client, the token header and a rising request number. Recipes
// start from one fixed set of values with overrides, go out as JSON, and come back as geometry
// whose packed arrays are decoded before comparing. The working folder is shared by the steps of
// one test, so earlier saves decide whether a later one finds its name taken.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An answer's array: the base64 of little-endian 32-bit values.
template <typename T>
std::vector<T> Decode(const json& field) {
  // The position of a character in this string is its six-bit value.
  static const std::string kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : field.get<std::string>()) {
    // Padding carries no data, so decoding ends at the first one.
    if (c == '=') break;
    const std::size_t digit = kDigits.find(c);
    EXPECT_NE(digit, std::string::npos) << "not base64: " << c;
    bits = bits << 6 | std::uint32_t(digit);
    // count is the number of bits waiting. Two digits make 12, so a byte is taken from the top and
    // 4 stay; the third makes 10 and leaves 2; the fourth makes 8 and leaves 0. Four digits thus
    // give three bytes.
    if ((count += 6) >= 8) bytes.push_back(std::uint8_t(bits >> (count -= 8)));
  }
  EXPECT_EQ(bytes.size() % 4, 0u);
  std::vector<T> values(bytes.size() / 4);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Putting the word together from its lowest byte up gives the same value on any host byte
    // order.
    const std::uint32_t word = std::uint32_t(bytes[4 * i]) | std::uint32_t(bytes[4 * i + 1]) << 8 |
                               std::uint32_t(bytes[4 * i + 2]) << 16 |
                               std::uint32_t(bytes[4 * i + 3]) << 24;
    // Copies the bit pattern into the value, float or integer, without a cast that would break the
    // aliasing rules. T has to be four bytes wide.
    std::memcpy(&values[i], &word, 4);
  }
  return values;
}

class DesignServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    workdir_ = tqtest::MakeTempFolder("tq-design-test-");
    ASSERT_FALSE(workdir_.empty());
    std::string error;
    auto runner = DesignRunner::Start(ModelerModulePath(), error);
    ASSERT_TRUE(runner) << error;
    // Port 0 leaves the choice to the system; the client below asks the server which one it got.
    server_ = DesignServer::Start(std::move(runner), workdir_, 0, DefaultDesignRecipe(), "", error);
    ASSERT_TRUE(server_) << error;
    serving_ = std::thread([this] { server_->serve(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    client_->set_read_timeout(30, 0);
    headers_ = {{kTokenHeader, server_->token()}};
  }

  void TearDown() override {
    // The thread is joined before the server is destroyed, because serve runs on that object. The
    // checks cover a SetUp that stopped before either existed.
    if (server_) server_->stop();
    if (serving_.joinable()) serving_.join();
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(workdir_, ignored);
  }

  httplib::Result post(const std::string& path, const json& body) {
    return client_->Post(path.c_str(), headers_, body.dump(), "application/json");
  }

  json bolt(const json& recipe, int expectedStatus = 200) {
    // The number rises with every call under one page name, so that the server does not take a
    // call for one that a later request has overtaken.
    const auto res = post("/api/bolt", {{"page", "test"}, {"seq", ++seq_}, {"recipe", recipe}});
    EXPECT_TRUE(res);
    // The expectation above only records the failure; without this return the missing answer would
    // be dereferenced.
    if (!res) return {};
    EXPECT_EQ(res->status, expectedStatus) << res->body;
    return json::parse(res->body);
  }

  // Saves the recipe under name and loads it with the program's load command.
  LwobObject saveAndLoad(const json& recipe, const std::string& name) {
    // The save does not ask to overwrite, so the name must be new in the working folder.
    const auto res = post("/api/save", {{"name", name}, {"recipe", recipe}});
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
    // The ending is added to the whole name: "lines.tqo" is written as "lines.tqo.lwo".
    const std::string out = (std::filesystem::path(workdir_) / (name + ".lwo")).string();
    const tqtest::ProgramRun run =
        tqtest::RunProgram(TQ_THUNDERQUILL, {"load", name, "--out", out}, workdir_);
    EXPECT_EQ(run.status, 0) << run.output;
    LwobObject object;
    std::string bytes, error;
    EXPECT_TRUE(tq::ReadWholeFile(out, bytes, kMaxObjectFileBytes, error)) << error;
    EXPECT_TRUE(ReadLwob(bytes, object, error)) << error;
    return object;
  }

  std::string workdir_;
  std::unique_ptr<DesignServer> server_;
  std::thread serving_;
  std::unique_ptr<httplib::Client> client_;
  httplib::Headers headers_;
  int seq_ = 0;
};

json Recipe(json overrides) {
  // Both seeds are fixed, so that two runs of one recipe can be compared exactly.
  json r = {{"points", {{0, 0, 0}, {1.5, 10, 0.25}, {3, 20, -1}}},
            {"SegLen", 0.5},
            {"Twist", 0.35},
            {"Branches", 4},
            {"SegmentLimit", 0},
            {"MakeCurve", 0},
            {"BoltSeed", 17},
            {"BranchSeed", 23}};
  // An override replaces the whole value of its key, so a new "points" list does not mix with the
  // old one. An argument of {} arrives as a null value, which update would reject, so the base
  // recipe stays as it is.
  if (overrides.is_object()) r.update(overrides);
  return r;
}

TEST_F(DesignServerTest, GeometryIsWhatLoadMakesOfTheSavedRecipe) {
  struct Case {
    const char* name;
    json recipe;
  };
  const Case cases[] = {
      {"lines.tqo", Recipe({})},
      // Values the file keeps to six digits: the answer is of the rounded recipe.
      {"rounded.tqo", Recipe({{"Twist", 0.123456789}, {"SegLen", 0.333333333}})},
      {"level.tqo", Recipe({{"SegmentLimit", 1}, {"SegLen", 6}})},
      {"curves.tqo", Recipe({{"MakeCurve", 1}, {"Branches", 2}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The answer is made from the recipe as sent, before it is saved; the program then reads the
    // saved file.
    const json answer = bolt(c.recipe);
    ASSERT_TRUE(answer["built"].get<bool>()) << answer.dump();
    const LwobObject loaded = saveAndLoad(c.recipe, c.name);
    // The floats must be equal to the last bit; there is no tolerance.
    EXPECT_EQ(Decode<float>(answer["lines"]["positions"]), loaded.points);
    EXPECT_EQ(answer["nodes"].get<std::size_t>(), loaded.pointCount());
    EXPECT_EQ(answer["polygons"].get<std::size_t>(), loaded.polygons.size());
    // The page draws each polygon of the file (a curve is written as one) as its segments.
    std::vector<std::uint32_t> segments;
    // A polygon of points a, b, c, d gives the pairs ab, bc and cd: one fewer than its points,
    // with no closing segment.
    for (const LwobPolygon& p : loaded.polygons)
      for (std::uint32_t k = 1; k < p.count; ++k)
        segments.insert(segments.end(),
                        {loaded.vertices[p.first + k - 1], loaded.vertices[p.first + k]});
    EXPECT_EQ(Decode<std::uint32_t>(answer["lines"]["segments"]), segments);
    // Sends the recipe from the answer back in and expects it unchanged, so rounding a second time
    // alters nothing.
    EXPECT_EQ(answer["recipe"], json::parse(bolt(answer["recipe"]).at("recipe").dump()))
        << "the stored form is stable";
  }
}

TEST_F(DesignServerTest, TubesComeFromTheBoltCommandWithItsPanelAnswered) {
  const json recipe = Recipe({{"tube", {{"sides", 5}, {"startRadius", 0.4}, {"endRadius", 0.1}}}});
  const json answer = bolt(recipe);
  ASSERT_TRUE(answer["tubes"].get<bool>()) << answer.dump();
  const std::size_t points = answer["tubePoints"];
  EXPECT_GT(points, 0u);
  // Five is the number of sides asked for.
  EXPECT_EQ(points % 5, 0u) << "rings of five points";
  const std::vector<float> positions = Decode<float>(answer["tube"]["positions"]);
  EXPECT_EQ(positions.size(), 3 * points);
  const std::vector<std::uint32_t> triangles = Decode<std::uint32_t>(answer["tube"]["triangles"]);
  EXPECT_FALSE(triangles.empty());
  EXPECT_EQ(triangles.size() % 3, 0u);
  // An index at or past the point count would refer to a point that was not sent.
  for (std::uint32_t v : triangles) ASSERT_LT(v, points);
  // The same points from the command run as `thunderquill bolt` runs it.
  const std::string out = (std::filesystem::path(workdir_) / "tube.lwo").string();
  // The settings repeat the recipe's values under the command's own labels. The two random seed
  // switches are set to 0 so that the given seeds are the ones in effect.
  const tqtest::ProgramRun run = tqtest::RunProgram(TQ_THUNDERQUILL,
                                                    {"bolt",
                                                     "--points",
                                                     "0 0 0, 1.5 10 0.25, 3 20 -1",
                                                     "--set",
                                                     "Sides=5",
                                                     "--set",
                                                     "Start Radius=0.4",
                                                     "--set",
                                                     "End Radius=0.1",
                                                     "--set",
                                                     "Segment Length=0.5",
                                                     "--set",
                                                     "Twist (0.0-1.0)=0.35",
                                                     "--set",
                                                     "Branches=4",
                                                     "--set",
                                                     "Shape Seed=17",
                                                     "--set",
                                                     "Branch Seed=23",
                                                     "--set",
                                                     "Random Shape Seed=0",
                                                     "--set",
                                                     "Random Branch Seed=0",
                                                     "--out",
                                                     out},
                                                    workdir_);
  ASSERT_EQ(run.status, 0) << run.output;
  LwobObject object;
  std::string bytes, error;
  ASSERT_TRUE(tq::ReadWholeFile(out, bytes, kMaxObjectFileBytes, error)) << error;
  ASSERT_TRUE(ReadLwob(bytes, object, error)) << error;
  ASSERT_EQ(object.pointCount(), points + 3);  // the three control points come first
  // Skips nine floats, the x, y and z of the three control points, which the page's tube does not
  // contain.
  EXPECT_EQ(positions, std::vector<float>(object.points.begin() + 9, object.points.end()));
}

// Save as glTF writes what the page shows: the lines as `thunderquill load` writes the saved
// recipe as glTF, byte for byte, or the tube the bolt command made.
TEST_F(DesignServerTest, SavesWhatThePageShowsAsGltf) {
  const json recipe = Recipe({});
  // The recipe is stored first because the load command further down reads it from this file.
  ASSERT_EQ(post("/api/save", {{"name", "bolt.tqo"}, {"recipe", recipe}})->status, 200);
  auto res = post("/api/gltf", {{"name", "bolt.glb"}, {"recipe", recipe}});
  ASSERT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
  EXPECT_EQ(json::parse(res->body)["kind"], "gltf");
  // The program writes into a subfolder, so its bolt.glb does not replace the one the server
  // saved.
  const std::filesystem::path loaded = std::filesystem::path(workdir_) / "load" / "bolt.glb";
  std::filesystem::create_directory(loaded.parent_path());
  const tqtest::ProgramRun run =
      tqtest::RunProgram(TQ_THUNDERQUILL, {"load", "bolt.tqo", "--out", loaded.string()}, workdir_);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string saved = ReadText(workdir_ + "/bolt.glb");
  // A search backwards from position 0 matches only at the very start, where a binary glTF file
  // has its magic word.
  EXPECT_EQ(saved.rfind("glTF", 0), 0u);
  EXPECT_EQ(saved, ReadText(loaded.string()));

  const json tube = Recipe({{"tube", {{"sides", 5}, {"startRadius", 0.4}, {"endRadius", 0.1}}}});
  res = post("/api/gltf", {{"name", "tube.gltf"}, {"recipe", tube}});
  ASSERT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
  // The .gltf form is JSON text, so its contents can be looked into directly.
  const json file = json::parse(ReadText(workdir_ + "/tube.gltf"));
  // With a tube in the recipe, the mesh written is the tube, with normals.
  EXPECT_EQ(file["meshes"][0]["name"], "tube");
  EXPECT_TRUE(file["meshes"][0]["primitives"][0]["attributes"].contains("NORMAL"));

  // In turn: an ending that is not glTF, a path out of the folder, no recipe, a name already taken
  // and a recipe without points. The 409 depends on bolt.glb having been saved above.
  const struct {
    json body;
    int status;
  } refused[] = {
      {{{"name", "bolt.tqo"}, {"recipe", recipe}}, 400},
      {{{"name", "../bolt.glb"}, {"recipe", recipe}}, 400},
      {{{"name", "x.glb"}}, 400},
      {{{"name", "bolt.glb"}, {"recipe", recipe}}, 409},
      {{{"name", "none.glb"}, {"recipe", Recipe({{"points", json::array()}})}}, 422},
  };
  for (const auto& c : refused) {
    res = post("/api/gltf", c.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << c.body.dump() << ": " << res->body;
  }
  // The refused save left no file behind.
  EXPECT_FALSE(std::filesystem::exists(workdir_ + "/none.glb"));
  // The body that got 409 above goes through once it says overwrite.
  EXPECT_EQ(
      post("/api/gltf", {{"name", "bolt.glb"}, {"recipe", recipe}, {"overwrite", true}})->status,
      200);
}

TEST_F(DesignServerTest, TheModulesOwnAnswersComeBack) {
  // The bolt command keeps Twist within 0 ... 1.4 and Branches at 0 or more.
  const json steep = bolt(Recipe({{"Twist", 2.0}, {"Branches", -3}}));
  // 2.0 lies above the range, and the note has to name the limit.
  EXPECT_NE(steep["notes"]["Twist"].get<std::string>().find("1.4"), std::string::npos);
  EXPECT_NE(steep["notes"]["Branches"].get<std::string>().find("0"), std::string::npos);
  // With every value in range there is nothing to note.
  EXPECT_TRUE(bolt(Recipe({}))["notes"].empty());
  // One point: the command's own message.
  const json lonely = bolt(Recipe(
      {{"points", {{0, 0, 0}}}, {"tube", {{"sides", 4}, {"startRadius", 1}, {"endRadius", 1}}}}));
  EXPECT_NE(lonely["messages"].dump().find("This operation requires 2 or more points."),
            std::string::npos)
      << lonely.dump();
  // A bolt beyond the node budget: the loader refuses it, and the request still ends.
  const json huge = bolt(Recipe({{"points", {{0, 0, 0}, {0, 100000, 0}}}, {"SegLen", 0.001}}));
  // A length of 100000 in steps of 0.001 would be about a hundred million segments. bolt has
  // already checked for status 200, so the refusal is told in the answer and not by the status.
  EXPECT_FALSE(huge["built"].get<bool>());
  EXPECT_FALSE(huge["messages"].empty());
}

TEST_F(DesignServerTest, RefusesCallsThatAreNotThePagesOwn) {
  struct Case {
    const char* what;
    httplib::Headers headers;
    int status;
  };
  // The Host field carries the port as well, and the server compares both.
  const std::string port = std::to_string(server_->port());
  const Case cases[] = {
      {"no token", {}, 401},
      {"a wrong token", {{kTokenHeader, "0123"}}, 401},
      {"a foreign host", {{kTokenHeader, server_->token()}, {"Host", "evil.example:" + port}}, 403},
      {"the right host on another port",
       {{kTokenHeader, server_->token()}, {"Host", "127.0.0.1:1"}},
       403},
      {"localhost", {{kTokenHeader, server_->token()}, {"Host", "localhost:" + port}}, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the case's own headers are sent, not the fixture's, so a missing token is really
    // missing. A Host given here takes the place of the one the client would write.
    const auto res = client_->Get("/api/files", c.headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
  }
  // The page itself needs no token, but a foreign Host is refused there too.
  EXPECT_EQ(client_->Get("/")->status, 200);
  EXPECT_EQ(client_->Get("/", {{"Host", "evil.example:" + port}})->status, 403);
  // Without a token, an unknown page file is answered as not found rather than unauthorized.
  EXPECT_EQ(client_->Get("/no-such-file.js")->status, 404);
}

TEST_F(DesignServerTest, FileNamesStayInsideTheWorkingFolder) {
  // The list covers parent and sub folders with either slash, a hidden name, a colon, a foreign
  // ending, an empty name, a double dot, control characters and an ending with nothing before it.
  const char* refused[] = {"../escape.tqo",   "sub/x.tqo", "sub\\x.tqo", ".hidden.tqo",
                           "c:x.tqo",         "notes.txt", "",           "a..b.tqo",
                           "line\nbreak.tqo", "tab\t.tgt", ".tqo"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    // Saving and opening must apply the same rule to names, so both routes get each one.
    for (const char* route : {"/api/save", "/api/open"}) {
      const auto res = post(route, {{"name", name}, {"recipe", Recipe({})}});
      ASSERT_TRUE(res);
      EXPECT_EQ(res->status, 400) << route << " " << res->body;
    }
  }
  // A name that is a number is a bad request, not a failure inside the server.
  EXPECT_EQ(post("/api/save", {{"name", 7}, {"recipe", Recipe({})}})->status, 400);
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(workdir_).parent_path() / "escape.tqo"));
  // An empty folder shows that no refused save wrote anything, not even under a changed name.
  EXPECT_TRUE(std::filesystem::is_empty(workdir_));
}

TEST_F(DesignServerTest, OversizedAndMalformedBodiesAreRefused) {
  // One byte over the bound. The body is not valid JSON either, so 413 instead of 400 shows that
  // the size is judged before the contents.
  const std::string huge(kMaxRequestBytes + 1, ' ');
  auto res = client_->Post("/api/bolt", headers_, huge, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
  struct Case {
    const char* what;
    std::string body;
  };
  // Some of these sit just past a limit: 4294967296 is 2 to the power 32, one more than 32 bits
  // hold, and 1e999 is too large for a double. The nested brackets must be refused without the
  // parser running out of stack.
  const Case cases[] = {
      {"not JSON", "{\"recipe\":"},
      {"not an object", "[1,2,3]"},
      {"nested past any recipe", std::string(100000, '[') + std::string(100000, ']')},
      {"points that are not numbers", R"({"recipe":{"points":[[0,0,"x"]]}})"},
      {"a point of two numbers", R"({"recipe":{"points":[[0,0]]}})"},
      {"a seed beyond 32 bits", R"({"recipe":{"BoltSeed":4294967296}})"},
      {"a fractional branch count", R"({"recipe":{"Branches":1.5}})"},
      {"a real that is not finite", R"({"recipe":{"Twist":1e999}})"},
      {"sides that are text", R"({"recipe":{"tube":{"sides":"six"}}})"},
      {"no recipe", R"({"page":"p"})"},
      {"a page name too long", "{\"page\":\"" + std::string(65, 'p') + "\",\"recipe\":{}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    res = client_->Post("/api/bolt", headers_, c.body, "application/json");
    ASSERT_TRUE(res);
    // All of them are the caller's mistakes and get 400; none may reach the module or end the
    // server, which goes on to answer the next case.
    EXPECT_EQ(res->status, 400) << res->body;
  }
  // More points than a list holds.
  json many = json::array();
  // Makes 65536 points. The expected 400, not 413, shows that the number of points is refused and
  // not the size of the body.
  for (int i = 0; i < 65536; ++i) many.push_back({0, i, 0});
  EXPECT_EQ(post("/api/bolt", {{"recipe", {{"points", many}}}})->status, 400);
}

// Saved over, a target's settings file changes its bolt and keeps everything else it says.
TEST_F(DesignServerTest, SavingOverSettingsKeepsTheirOtherValues) {
  const json recipe = Recipe({{"Twist", 0.6}, {"Branches", 7}, {"BoltSeed", 99}});
  // Twist stands in this file twice. The saved file has one Twist line, at the place of the first,
  // and the later one is gone; otherwise the old 0.2 would remain beside the new 0.6.
  std::ofstream(std::filesystem::path(workdir_) / "c.tgt")
      << "SegLen 2\nTwist 0.1\nBranches 1\nBoltSeed 5\nBranchSeed 6\nFlags 1\n"
         "StrikeRadius 3\nStrikeProbability 0.5\nSurface blue.srf\nStrike 1 0\nTwist 0.2\n";
  ASSERT_EQ(post("/api/save", {{"name", "c.tgt"}, {"recipe", recipe}, {"overwrite", true}})->status,
            200);
  // The lines keep their order, and those that do not belong to the bolt are unchanged. BranchSeed
  // becomes 23, the value of the base recipe.
  EXPECT_EQ(ReadText((std::filesystem::path(workdir_) / "c.tgt").string()),
            "SegLen 0.5\nTwist 0.6\nBranches 7\nBoltSeed 99\nBranchSeed 23\nFlags 1\n"
            "StrikeRadius 3\nStrikeProbability 0.5\nSurface blue.srf\nStrike 1 0\n");
}

// A recipe cut short is refused with the line and the field, not shown with defaults.
TEST_F(DesignServerTest, ADamagedRecipeIsRefusedWithItsLineAndField) {
  ASSERT_EQ(post("/api/save", {{"name", "a.tqo"}, {"recipe", Recipe({})}})->status, 200);
  const std::filesystem::path file = std::filesystem::path(workdir_) / "a.tqo";
  const std::string whole = ReadText(file.string());
  // The text was read before this line empties the file. The stream is a temporary, so the half is
  // written and closed before the request below opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
  const auto res = post("/api/open", {{"name", "a.tqo"}});
  EXPECT_EQ(res->status, 422) << res->body;
  const std::size_t at = res->body.find("a.tqo:");
  ASSERT_NE(at, std::string::npos) << res->body;
  // "a.tqo:" is six characters long, so this is the first character after the colon, where the
  // line number begins. The cast keeps isdigit within the values it is defined for.
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(res->body[at + 6]))) << res->body;
}

TEST_F(DesignServerTest, SavesRecipesAndSettingsAndOpensThem) {
  const json recipe = Recipe({{"Twist", 0.6}, {"Branches", 7}, {"BoltSeed", 99}});
  ASSERT_EQ(post("/api/save", {{"name", "a.tqo"}, {"recipe", recipe}})->status, 200);
  ASSERT_EQ(post("/api/save", {{"name", "b.tgt"}, {"recipe", recipe}})->status, 200);
  // Neither a recipe nor settings by its ending, so the listing below must leave it out.
  std::ofstream(std::filesystem::path(workdir_) / "other.txt") << "not listed";

  // A settings file takes five values of the recipe and leaves out its points, SegmentLimit and
  // MakeCurve.
  EXPECT_EQ(ReadText((std::filesystem::path(workdir_) / "b.tgt").string()),
            "SegLen 0.5\nTwist 0.6\nBranches 7\nBoltSeed 99\nBranchSeed 23\n");

  // An existing file is replaced only when the page says so.
  const std::string before = ReadText((std::filesystem::path(workdir_) / "a.tqo").string());
  // This recipe differs from the stored one, so a save that went through in spite of the 409 would
  // show in the text compared below.
  auto res = post("/api/save", {{"name", "a.tqo"}, {"recipe", Recipe({})}});
  EXPECT_EQ(res->status, 409);
  EXPECT_EQ(ReadText((std::filesystem::path(workdir_) / "a.tqo").string()), before);
  EXPECT_EQ(post("/api/save", {{"name", "a.tqo"}, {"recipe", recipe}, {"overwrite", true}})->status,
            200);

  res = client_->Get("/api/files", headers_);
  ASSERT_TRUE(res);
  // The whole list is compared, including its order and the kind given to each ending.
  EXPECT_EQ(
      json::parse(res->body)["files"],
      json::parse(R"([{"name":"a.tqo","kind":"recipe"},{"name":"b.tgt","kind":"settings"}])"));

  res = post("/api/open", {{"name", "a.tqo"}});
  ASSERT_EQ(res->status, 200);
  const json opened = json::parse(res->body)["recipe"];
  EXPECT_EQ(opened["Twist"], 0.6);
  EXPECT_EQ(opened["Branches"], 7);
  EXPECT_EQ(opened["points"].size(), 3u);
  // No tube was saved, so none may be made up on opening.
  EXPECT_FALSE(opened.contains("tube"));

  res = post("/api/open", {{"name", "b.tgt"}});
  ASSERT_EQ(res->status, 200);
  // Settings come back under their own key, with the same five values as the file.
  EXPECT_EQ(
      json::parse(res->body)["settings"],
      json::parse(R"({"SegLen":0.5,"Twist":0.6,"Branches":7,"BoltSeed":99,"BranchSeed":23})"));

  // A proper name without a file is 404; a file with the right ending whose contents are no recipe
  // is 422.
  EXPECT_EQ(post("/api/open", {{"name", "missing.tqo"}})->status, 404);
  std::ofstream(std::filesystem::path(workdir_) / "foreign.tqo") << "LWOB or anything else";
  EXPECT_EQ(post("/api/open", {{"name", "foreign.tqo"}})->status, 422);
}

TEST_F(DesignServerTest, AnOvertakenRequestIsNotRun) {
  const json recipe = Recipe({});
  auto res = post("/api/bolt", {{"page", "p"}, {"seq", 5}, {"recipe", recipe}});
  ASSERT_EQ(res->status, 200);
  // The server has already seen number 5 from this page, so 4 is out of date and gets 409 instead
  // of a bolt.
  res = post("/api/bolt", {{"page", "p"}, {"seq", 4}, {"recipe", recipe}});
  EXPECT_EQ(res->status, 409);
  // Another page keeps its own order.
  EXPECT_EQ(post("/api/bolt", {{"page", "q"}, {"seq", 1}, {"recipe", recipe}})->status, 200);
}

TEST_F(DesignServerTest, ARenderedSceneIsServedWhenGiven) {
  auto res = client_->Get("/api/scene", headers_);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404) << "a recipe, no scene";
  RenderedScene scene;
  scene.name = "s.scene";
  scene.framesPerSecond = 24;
  // One frame, number 7: two points joined by one segment, a colour for each point, one polygon
  // and one named item. All the values are exact in binary, so they can be compared after the
  // round trip.
  scene.frames.push_back({7,
                          {{1.5f, 2, 3, 4, 5, 6}, {0, 1}, {}},
                          {0.25f, 0.5f, 1, 1, 0, 0.5f},
                          1,
                          {{"Cloud", {1, 2, 3}}}});
  // The answer that starts the page also tells it whether there is a scene to fetch.
  EXPECT_FALSE(json::parse(client_->Get("/api/recipe", headers_)->body)["scene"].get<bool>());
  // The scene is handed over while the server is already serving, and the next requests must see
  // it.
  server_->showScene(scene);
  EXPECT_TRUE(json::parse(client_->Get("/api/recipe", headers_)->body)["scene"].get<bool>());
  res = client_->Get("/api/scene", headers_);
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  const json answer = json::parse(res->body);
  EXPECT_EQ(answer["scene"], "s.scene");
  EXPECT_EQ(answer["framesPerSecond"], 24.0);
  ASSERT_EQ(answer["frames"].size(), 1u);
  EXPECT_EQ(answer["frames"][0]["frame"], 7);
  EXPECT_EQ(Decode<float>(answer["frames"][0]["lines"]["positions"]),
            (std::vector<float>{1.5f, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Decode<std::uint32_t>(answer["frames"][0]["lines"]["segments"]),
            (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(Decode<float>(answer["frames"][0]["colors"]),
            (std::vector<float>{0.25f, 0.5f, 1, 1, 0, 0.5f}));
  EXPECT_EQ(answer["frames"][0]["polygons"], 1);
  EXPECT_EQ(answer["frames"][0]["items"],
            json::parse(R"([{"name": "Cloud", "position": [1.0, 2.0, 3.0]}])"));
  // This call leaves out the fixture's headers, and having a scene to show does not lift the
  // check.
  EXPECT_EQ(client_->Get("/api/scene")->status, 401) << "the token is wanted here too";
}

TEST_F(DesignServerTest, ThePageStartsFromTheGivenRecipe) {
  const auto res = client_->Get("/api/recipe", headers_);
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  const json first = json::parse(res->body);
  // The fixture starts the server with DefaultDesignRecipe, which has two points.
  EXPECT_EQ(first["recipe"]["points"].size(), 2u);
  // The starting recipe goes back unchanged and must build, so the page has a bolt to show before
  // anything is edited.
  EXPECT_TRUE(bolt(first["recipe"])["built"].get<bool>());
}

}  // namespace
}  // namespace tqhost
