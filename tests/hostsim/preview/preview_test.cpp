/*
 * Checks preview pictures from single functions up to whole runs of the program. Small hand-built
 * objects become a PreviewDrawing of segments and markers, a PreviewView flattens it, a PreviewFit
 * scales it, and the SVG text that comes out is searched or handed to CheckXml. The view must
 * exist before the fit, and the fit must have taken in the drawing before anything is written.
 * Text conversion is tested apart, with IsValidUtf8 as a separate judge. The last two tests start
 * the real render command in a temporary folder and judge its pictures by the object files placed
 * for that run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_io.h"
#include "run_program.h"
#include "temp_folder.h"

#include "lwob_file.h"
#include "preview_object.h"
#include "preview_page.h"
#include "preview_svg.h"
#include "preview_view.h"
#include "text_encoding.h"

namespace tqhost {
namespace {

// Counts elements by name and checks that every tag is closed in order: enough to catch
// broken markup without an XML library.
struct XmlCheck {
  // Starts true so that a scan can return {false} at the first fault, which leaves the counts at
  // zero.
  bool wellFormed = true;
  int lines = 0, circles = 0, texts = 0;
};

// Keeps a stack of open element names; a closing tag must match the top one. Text that was not
// escaped shows up here too: a raw "<Cone>" inside a text element would be pushed as an element,
// and the closing text tag after it would not match.
XmlCheck CheckXml(const std::string& s) {
  XmlCheck r;
  std::vector<std::string> open;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != std::string::npos) {
    const std::size_t end = s.find('>', i);
    if (end == std::string::npos) return {false};
    std::string tag = s.substr(i + 1, end - i - 1);
    i = end + 1;
    // Declarations, doctypes and comments have no closing tag, so they must not reach the stack.
    if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
    if (tag.find('<') != std::string::npos) return {false};
    if (tag[0] == '/') {
      if (open.empty() || open.back() != tag.substr(1)) return {false};
      open.pop_back();
      continue;
    }
    const bool selfClosing = tag.back() == '/';
    // Cuts at the first space or slash, so both "circle cx=..." and "circle/" give "circle".
    const std::string name = tag.substr(0, tag.find_first_of(" /"));
    if (name == "line") ++r.lines;
    if (name == "circle") ++r.circles;
    if (name == "text") ++r.texts;
    if (!selfClosing) open.push_back(name);
  }
  // Whatever is still on the stack was never closed.
  r.wellFormed = open.empty();
  return r;
}

// Appends a COLR part to a minimal surface: the four-letter tag, a two-byte big-endian length of
// 4, then red, green, blue and a zero byte. The explicit length 6 is needed because the literal
// holds a zero byte, at which a plain conversion to std::string would stop.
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
  // The minimal surface carries no colour of its own, so the segment falls back to the default.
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
  // The rows are the item's axes and then its position. Point (0, 0, 0) lands on (5, 0, 0); point
  // (1, 0, 0) adds the right axis once and lands on (5, 0, 1).
  EXPECT_DOUBLE_EQ(d.segments[0].a.x, 5);
  EXPECT_DOUBLE_EQ(d.segments[0].b.z, 1);
}

// The render draws a frame from the chunks it checked, the preview command from the object
// it read: one file must give the same picture either way, also once the drawing is nearly
// full and segments are left out.
TEST(PreviewObject, AFilesChunksDrawWhatItsObjectDraws) {
  // The coordinates are exact in binary floating point, so writing them to the file's 32-bit
  // floats and reading them back loses nothing, and the results can be compared with ==.
  LwobObject o;
  o.points = {0, 0, 0, 1, 0.5f, 0, 1, 1, -2, 0, 1, 0.25f};
  o.surfaceNames = {"Plain", "Blue"};
  o.surfaceChunks = {MinimalSurfaceChunk("Plain"), SurfWithColor("Blue", 0x20, 0x40, 0xff)};
  o.addPolygon({0, 1});
  // Surface numbers count from 1, so 2 means "Blue". The polygons mix both surfaces, a single
  // point and several sizes, so that a slip in stepping through the packed polygon records would
  // shift the later ones.
  o.addPolygon({1, 2, 3}, 2);
  o.addPolygon({3});
  o.addPolygon({0, 1, 2, 3}, 2);
  o.addPolygon({3, 0}, 1);
  std::string bytes, error;
  ASSERT_TRUE(WriteLwob(o, bytes, error)) << error;
  LwobChunks chunks;
  ASSERT_TRUE(ScanLwob(bytes, chunks, error)) << error;
  tq::Matrix4x3 m;
  m.setRows({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {5, -1, 2.5});
  for (const std::size_t room : {kMaxPreviewSegments, std::size_t(4)}) {
    SCOPED_TRACE(room);
    PreviewDrawing fromObject, fromChunks;
    // Blank segments fill the drawing until only room places are left. With room 4, the first line
    // and the triangle use all four, and the quad and the last line make up the 5 omitted.
    fromObject.segments.resize(kMaxPreviewSegments - room);
    fromChunks.segments.resize(kMaxPreviewSegments - room);
    AppendObjectDrawing(o, m, fromObject);
    AppendObjectDrawing(chunks, m, fromChunks);
    ASSERT_EQ(fromChunks.segments.size(), fromObject.segments.size());
    EXPECT_EQ(fromChunks.omitted, fromObject.omitted);
    EXPECT_EQ(fromObject.omitted, room == 4 ? 5u : 0u);  // 1 + 3 + 4 + 1 edges, 4 drawn
    // Starts after the blank filler, so only segments drawn by the two calls are compared.
    for (std::size_t i = kMaxPreviewSegments - room; i < fromObject.segments.size(); ++i) {
      const PreviewSegment& a = fromObject.segments[i];
      const PreviewSegment& b = fromChunks.segments[i];
      EXPECT_TRUE(a.a.x == b.a.x && a.a.y == b.a.y && a.a.z == b.a.z) << i;
      EXPECT_TRUE(a.b.x == b.b.x && a.b.y == b.b.y && a.b.z == b.b.z) << i;
      EXPECT_EQ(a.color, b.color) << i;
    }
  }
}

TEST(PreviewObject, SurfaceColourFromColr) {
  // "Blue" and its terminator take five bytes, which the format pads to six, so the colour is
  // found only if the reader skips the pad byte.
  EXPECT_EQ(SurfaceColor(SurfWithColor("Blue", 0x20, 0x40, 0xff)), "#2040ff");
  EXPECT_EQ(SurfaceColor(SurfWithColor("Odd", 1, 2, 3)), "#010203");  // "Odd\0" is even
  EXPECT_EQ(SurfaceColor(MinimalSurfaceChunk("Default")), "");
  EXPECT_EQ(SurfaceColor(std::string("X\0\0COLR\0\x40", 10)), "");  // length past the end
  EXPECT_EQ(SurfaceColor("no terminator"), "");
}

// Whether every byte belongs to a well-formed UTF-8 sequence (the checker a browser applies).
bool IsValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length. Zero marks bytes that cannot start one:
    // continuation bytes 80 to BF, C0 and C1, which could only begin overlong forms, and F5
    // upwards, which lies past the last code point.
    const std::size_t n = c < 0x80                 ? 1
                          : c >= 0xC2 && c <= 0xDF ? 2
                          : c >= 0xE0 && c <= 0xEF ? 3
                          : c >= 0xF0 && c <= 0xF4 ? 4
                                                   : 0;
    if (n == 0 || i + n > s.size()) return false;
    // The shifted mask keeps the lead byte's payload: 1F for two bytes, 0F for three, 07 for four.
    // For E2 82 AC this gives 2, then 82 hex, then 20AC hex, the euro sign.
    std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // The smallest code point that needs each length, indexed by that length. E0 80 AF decodes to
    // 2F hex, below 800 hex, so it is refused as overlong; ED A0 80 decodes to D800 hex and is
    // refused as a surrogate.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

TEST(TextEncoding, SceneNamesAreWindows1252AndEverythingElseBecomesValidUtf8) {
  // Each input goes through both converters. An empty expected string means that only the validity
  // of that result is checked, not its exact bytes.
  const struct {
    std::string in, windows1252, utf8;
  } cases[] = {
      {"Ball", "Ball", "Ball"},
      {"Caf\xE9", "Caf\xC3\xA9", "Caf\xEF\xBF\xBD"},
      {"\x80 \x9F \xA0 \xFF", "\xE2\x82\xAC \xC5\xB8 \xC2\xA0 \xC3\xBF",
       "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD"},
      // Undefined in Windows-1252.
      {"\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", ""},
      // Well-formed UTF-8 stays; overlong, surrogate, too large and cut-short forms do not.
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82", "", ""},
  };
  for (const auto& c : cases) {
    const std::string fromCodePage = Utf8FromWindows1252(c.in);
    const std::string valid = ValidUtf8(c.in);
    EXPECT_TRUE(IsValidUtf8(fromCodePage)) << c.in;
    EXPECT_TRUE(IsValidUtf8(valid)) << c.in;
    if (!c.windows1252.empty()) {
      EXPECT_EQ(fromCodePage, c.windows1252) << c.in;
    }
    if (!c.utf8.empty()) {
      EXPECT_EQ(valid, c.utf8) << c.in;
    }
  }
  // Every byte of an ill-formed sequence is one U+FFFD; the text after it is kept.
  EXPECT_EQ(ValidUtf8("\xC0\xAFok"), "\xEF\xBF\xBD\xEF\xBF\xBDok");
  EXPECT_EQ(ValidUtf8("a\xE2\x82"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(PreviewSvg, NamesThatAreNotUtf8StillMakeValidPictures) {
  PreviewDrawing d;
  d.segments.push_back({{0, 0, 0}, {1, 1, 0}, "#ffffff"});
  d.markers.push_back({{0, 1, 0}, Utf8FromWindows1252("Caf\xE9 \x81")});
  // This label skips the conversion that the one above went through, so the writer itself has to
  // turn its bytes into valid UTF-8. The same goes for the titles passed below.
  d.markers.push_back({{1, 0, 0}, "raw \xFF\xFE bytes"});
  tq::Vector3 lo{}, hi{};
  ASSERT_TRUE(DrawingBounds(d, lo, hi));
  const PreviewView view(ViewKind::Front, lo, hi);
  PreviewFit fit;
  // The fit measures the drawing as this view projects it, so the same view must be passed again
  // when the picture is written.
  fit.include(view, d);
  const std::string svg = WritePreviewSvg(d, view, fit, "/tmp/\xE9t\xE9.lwo");
  EXPECT_TRUE(IsValidUtf8(svg));
  EXPECT_TRUE(CheckXml(svg).wellFormed);
  EXPECT_NE(svg.find("Caf\xC3\xA9 \xEF\xBF\xBD"), std::string::npos);
  const std::string page = WritePreviewPage("\xE9t\xE9", {{1, "preview.0001.svg"}}, 24.0);
  EXPECT_TRUE(IsValidUtf8(page));
}

TEST(PreviewSvg, APictureIsHandedOnInPiecesThatMakeTheWholePicture) {
  PreviewDrawing d;
  for (int i = 0; i < 5000; ++i)
    d.segments.push_back({{double(i), 0, 0}, {double(i), 1, double(i % 7)}, "#ffffff"});
  d.markers.push_back({{0, 2, 0}, "Ball"});
  tq::Vector3 lo{}, hi{};
  ASSERT_TRUE(DrawingBounds(d, lo, hi));
  const PreviewView view(ViewKind::Persp, lo, hi);
  PreviewFit fit;
  fit.include(view, d);
  std::vector<std::string> pieces;
  StreamPreviewSvg(d, view, fit, "frame 1",
                   [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
  // Makes sure the drawing is large enough to be cut at all; with a single piece the checks below
  // would prove little.
  ASSERT_GT(pieces.size(), 2u);
  std::string joined;
  for (const std::string& p : pieces) {
    EXPECT_LT(p.size(), kPreviewPiece + 512);  // a piece and at most one more element
    joined += p;
  }
  // Both ways of writing must agree byte for byte, wherever the cuts fall.
  EXPECT_EQ(joined, WritePreviewSvg(d, view, fit, "frame 1"));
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
    // The optional is dereferenced unchecked, which is allowed only because the four names in the
    // loop are all valid; another name would be undefined behaviour.
    const PreviewView view(*ParseViewKind(name), lo, hi);
    PreviewFit fit;
    fit.include(view, d);
    const std::string svg = WritePreviewSvg(d, view, fit, "frame \"7\"");
    const XmlCheck x = CheckXml(svg);
    EXPECT_TRUE(x.wellFormed);
    // Seen from the top, segment 0 runs from (0, 0) to (0, 0), yet it must still get its line. The
    // count also means that nothing else in the picture may be drawn with a line element.
    EXPECT_EQ(x.lines, 7);
    EXPECT_EQ(x.circles, 1);
    EXPECT_NE(svg.find("Ball &amp; &lt;Cone&gt;"), std::string::npos);
  }
}

TEST(PreviewSvg, FittedPointsStayInsideThePicture) {
  PreviewDrawing d;
  // The 4000 units across are spread over the 720 pixels between x 40 and x 760, so one unit takes
  // 0.18 pixels. The view is given empty bounds, so this scale comes from the fit.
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
  // The top view drops y and keeps (x, z); the side view below drops x and keeps (z, y).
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
  // The names stand inside a script block, where a browser ends the script at the first closing
  // script tag, even within a quoted string. Escaping the quote alone would therefore not be
  // enough.
  EXPECT_EQ(page.find("x\"</script>"), std::string::npos);
  EXPECT_NE(page.find("const fps = 24;"), std::string::npos);
  // The highest position, counted from 0, and not a frame number: two pictures give 1, although
  // the last frame is 3.
  EXPECT_NE(page.find("max=\"1\""), std::string::npos);
}

// Lines a frame's picture must hold: one per two-point polygon, an outline per larger one.
std::size_t EdgesOf(const LwobObject& o) {
  std::size_t edges = 0;
  for (const LwobPolygon& p : o.polygons) edges += p.count < 2 ? 0 : (p.count == 2 ? 1 : p.count);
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

  // The first and last frames of the range are enough to show that each picture follows its own
  // frame's files and not those of one fixed frame.
  for (const char* frame : {"0001", "0004"}) {
    SCOPED_TRACE(frame);
    std::size_t edges = 0, files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      // Object files carry the frame number between dots before the extension, as in
      // "name.0001.lwo", so this leaves out other frames, the pictures and the page.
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
    // Without this, an empty picture beside empty objects would pass the comparison below as 0
    // equal to 0.
    EXPECT_GT(edges, 0u);
    // The sum runs over all the frame's files, so an object left out or drawn twice breaks it. It
    // can hold only while the frame stays within kMaxPreviewSegments, since segments beyond that
    // are omitted.
    EXPECT_EQ(std::size_t(x.lines), edges);
    EXPECT_GT(x.circles, 0);  // the items are marked
  }
  std::string page;
  ASSERT_TRUE(tq::ReadWholeFile(out + "/index.html", page, 64u << 20));
  EXPECT_NE(page.find("preview.0004.svg"), std::string::npos);
  std::filesystem::remove_all(folder);
}

// A frame the run could not place is drawn without that object, even where a file of the name
// stands from an earlier run: the preview never shows another run's bolt as this one's.
TEST(RenderPreview, AnEarlierRunsFileIsNeverDrawn) {
  const std::string folder = tqtest::MakeTempFolder("tq-render-preview-stale-");
  ASSERT_FALSE(folder.empty());
  const std::string out = folder + "/out";
  // The list ends with --workdir on purpose: each run appends its own folder as the value, while
  // both share one output folder.
  const std::vector<std::string> render = {"render",    TQ_SOURCE_DIR "/examples/storm.scene",
                                           "--frames",  "1-2",
                                           "--preview", "--out",
                                           out,         "--workdir"};
  std::filesystem::create_directories(folder + "/good");
  std::vector<std::string> first = render;
  first.push_back(folder + "/good");
  ASSERT_EQ(tqtest::RunProgram(TQ_THUNDERQUILL, first, folder).status, 0);
  std::string svg;
  ASSERT_TRUE(tq::ReadWholeFile(out + "/preview.0001.svg", svg, 64u << 20));
  // Proves that the first run drew bolts, so that the zero lines expected later mean something.
  ASSERT_GT(CheckXml(svg).lines, 0);

  // Folders stand at the names the module writes, so no frame of this run is placed.
  for (const char* name : {"storm_all.lwo", "storm_near.lwo", "storm_one.lwo"})
    std::filesystem::create_directories(folder + "/blocked/" + name);
  std::vector<std::string> second = render;
  second.push_back(folder + "/blocked");
  const tqtest::ProgramRun run = tqtest::RunProgram(TQ_THUNDERQUILL, second, folder);
  // The run reports the failure in its exit status but still has to write the preview.
  EXPECT_EQ(run.status, 1) << run.output;
  ASSERT_TRUE(tq::ReadWholeFile(out + "/preview.0001.svg", svg, 64u << 20));
  const XmlCheck x = CheckXml(svg);
  EXPECT_TRUE(x.wellFormed);
  // This is the path the first run wrote to, and that run's object files still stand in the output
  // folder. Lines here would mean that the old picture was kept or that the old files were drawn.
  EXPECT_EQ(x.lines, 0);
  EXPECT_GT(x.circles, 0);  // the items are still marked
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tqhost
