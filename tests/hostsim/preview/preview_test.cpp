#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "run_program.h"
#include "temp_folder.h"

#include "lwob_file.h"
#include "preview_object.h"
#include "preview_page.h"
#include "preview_svg.h"
#include "preview_view.h"

namespace tqhost {
namespace {

// Counts elements by name and checks that every tag is closed in order: enough to catch
// broken markup without an XML library.
struct XmlCheck {
  bool wellFormed = true;
  int lines = 0, circles = 0, texts = 0;
};

XmlCheck CheckXml(const std::string& s) {
  XmlCheck r;
  std::vector<std::string> open;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != std::string::npos) {
    const std::size_t end = s.find('>', i);
    if (end == std::string::npos) return {false};
    std::string tag = s.substr(i + 1, end - i - 1);
    i = end + 1;
    if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
    if (tag.find('<') != std::string::npos) return {false};
    if (tag[0] == '/') {
      if (open.empty() || open.back() != tag.substr(1)) return {false};
      open.pop_back();
      continue;
    }
    const bool selfClosing = tag.back() == '/';
    const std::string name = tag.substr(0, tag.find_first_of(" /"));
    if (name == "line") ++r.lines;
    if (name == "circle") ++r.circles;
    if (name == "text") ++r.texts;
    if (!selfClosing) open.push_back(name);
  }
  r.wellFormed = open.empty();
  return r;
}

std::string SurfWithColor(const std::string& name, unsigned char r, unsigned char g,
                          unsigned char b) {
  std::string chunk = MinimalSurfaceChunk(name);
  chunk += std::string("COLR\0\4", 6);
  chunk += std::string{char(r), char(g), char(b), '\0'};
  return chunk;
}

TEST(PreviewObject, EdgesOfLinesAndOutlines) {
  LwobObject o;
  o.points = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  o.surfaceNames = {"Bolt"};
  o.surfaceChunks = {MinimalSurfaceChunk("Bolt")};
  o.addPolygon({0, 1});
  o.addPolygon({0, 1, 2, 3});
  o.addPolygon({2});
  PreviewDrawing d;
  AppendObjectDrawing(o, tq::identityMatrix(), d);
  // A two-point polygon is one segment, a quad four, a single point nothing.
  ASSERT_EQ(d.segments.size(), 5u);
  EXPECT_EQ(d.segments[0].color, kDefaultBoltColor);
}

TEST(PreviewObject, PlacementMovesPointsAlongTheItemsAxes) {
  LwobObject o;
  o.points = {0, 0, 0, 1, 0, 0};
  o.surfaceNames = {"Bolt"};
  o.addPolygon({0, 1});
  tq::Matrix4x3 m;
  // Right axis along +Z, item at (5, 0, 0).
  m.setRows({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {5, 0, 0});
  PreviewDrawing d;
  AppendObjectDrawing(o, m, d);
  ASSERT_EQ(d.segments.size(), 1u);
  EXPECT_DOUBLE_EQ(d.segments[0].a.x, 5);
  EXPECT_DOUBLE_EQ(d.segments[0].b.z, 1);
}

TEST(PreviewObject, SurfaceColourFromColr) {
  EXPECT_EQ(SurfaceColor(SurfWithColor("Blue", 0x20, 0x40, 0xff)), "#2040ff");
  EXPECT_EQ(SurfaceColor(SurfWithColor("Odd", 1, 2, 3)), "#010203");  // "Odd\0" is even
  EXPECT_EQ(SurfaceColor(MinimalSurfaceChunk("Default")), "");
  EXPECT_EQ(SurfaceColor(std::string("X\0\0COLR\0\x40", 10)), "");  // length past the end
  EXPECT_EQ(SurfaceColor("no terminator"), "");
}

TEST(PreviewSvg, WellFormedWithOneLinePerSegment) {
  PreviewDrawing d;
  for (int i = 0; i < 7; ++i)
    d.segments.push_back({{double(i), 0, 0}, {double(i), 1, double(i)}, "#ffffff"});
  d.markers.push_back({{0, 2, 0}, "Ball & <Cone>"});
  for (const char* name : {"front", "top", "side", "persp"}) {
    SCOPED_TRACE(name);
    tq::Vector3 lo{}, hi{};
    ASSERT_TRUE(DrawingBounds(d, lo, hi));
    const PreviewView view(*ParseViewKind(name), lo, hi);
    PreviewFit fit;
    fit.include(view, d);
    const std::string svg = WritePreviewSvg(d, view, fit, "frame \"7\"");
    const XmlCheck x = CheckXml(svg);
    EXPECT_TRUE(x.wellFormed);
    EXPECT_EQ(x.lines, 7);
    EXPECT_EQ(x.circles, 1);
    EXPECT_NE(svg.find("Ball &amp; &lt;Cone&gt;"), std::string::npos);
  }
}

TEST(PreviewSvg, FittedPointsStayInsideThePicture) {
  PreviewDrawing d;
  d.segments.push_back({{-1000, -5, 0}, {3000, 40, 0}, "#ffffff"});
  const PreviewView view(ViewKind::Front, {}, {});
  PreviewFit fit;
  fit.include(view, d);
  const std::string svg = WritePreviewSvg(d, view, fit, "t");
  // x1 maps to the left margin and x2 to the right margin, both inside the width.
  EXPECT_NE(svg.find("x1=\"40.00\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("x2=\"760.00\""), std::string::npos) << svg;
}

TEST(PreviewView, ParsesTheFourViews) {
  EXPECT_EQ(ParseViewKind("top"), ViewKind::Top);
  EXPECT_EQ(ParseViewKind("Front"), std::nullopt);
  Point2 p{};
  const PreviewView top(ViewKind::Top, {}, {});
  ASSERT_TRUE(top.project({1, 2, 3}, p));
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 3);
  const PreviewView side(ViewKind::Side, {}, {});
  ASSERT_TRUE(side.project({1, 2, 3}, p));
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 2);
}

TEST(PreviewPage, ListsFramesAndEscapesNames) {
  const std::string page =
      WritePreviewPage("Storm", {{1, "f.0001.svg"}, {3, "x\"</script>.svg"}}, 24);
  EXPECT_NE(page.find("{frame: 1, picture: \"f.0001.svg\"}"), std::string::npos);
  EXPECT_EQ(page.find("x\"</script>"), std::string::npos);
  EXPECT_NE(page.find("const fps = 24;"), std::string::npos);
  EXPECT_NE(page.find("max=\"1\""), std::string::npos);
}

// Lines a frame's picture must hold: one per two-point polygon, an outline per larger one.
std::size_t EdgesOf(const LwobObject& o) {
  std::size_t edges = 0;
  for (const LwobPolygon& p : o.polygons)
    edges += p.count < 2 ? 0 : (p.count == 2 ? 1 : p.count);
  return edges;
}

TEST(RenderPreview, AFramesPictureDrawsEveryEdgeOfThatFramesObjectFiles) {
  const std::string folder = tqtest::MakeTempFolder("tq-render-preview-");
  ASSERT_FALSE(folder.empty());
  const std::string out = folder + "/out";
  std::filesystem::create_directories(folder + "/work");
  const tqtest::ProgramRun run =
      tqtest::RunProgram(TQ_THUNDERQUILL,
                         {"render", TQ_SOURCE_DIR "/examples/storm.scene", "--frames", "1-4",
                          "--preview", "--out", out, "--workdir", folder + "/work"},
                         folder);
  ASSERT_EQ(run.status, 0) << run.output;

  for (const char* frame : {"0001", "0004"}) {
    SCOPED_TRACE(frame);
    std::size_t edges = 0, files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      if (name.find(std::string(".") + frame + ".lwo") == std::string::npos) continue;
      std::string bytes, error;
      LwobObject object;
      ASSERT_TRUE(tq::ReadWholeFile(entry.path().string(), bytes, 64u << 20));
      ASSERT_TRUE(ReadLwob(bytes, object, error)) << error;
      edges += EdgesOf(object);
      ++files;
    }
    EXPECT_EQ(files, 3u);  // the example's three carrying objects
    std::string svg;
    ASSERT_TRUE(tq::ReadWholeFile(out + "/preview." + frame + ".svg", svg, 64u << 20));
    const XmlCheck x = CheckXml(svg);
    EXPECT_TRUE(x.wellFormed);
    EXPECT_GT(edges, 0u);
    EXPECT_EQ(std::size_t(x.lines), edges);
    EXPECT_GT(x.circles, 0);  // the items are marked
  }
  std::string page;
  ASSERT_TRUE(tq::ReadWholeFile(out + "/index.html", page, 64u << 20));
  EXPECT_NE(page.find("preview.0004.svg"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tqhost
