// An edited scene keeps every byte outside the edited object's block: rewritten, added and
// removed blocks, in files with comments, CR LF endings and no final line break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_io.h"
#include "scene_block_splice.h"
#include "scene_parser.h"
#include "scene_writer.h"

#ifndef TQ_SOURCE_DIR
#error "TQ_SOURCE_DIR must name the source tree"
#endif

namespace tqtest {
namespace {

using tqhost::Scene;
using tqhost::SceneItem;

// Cloud and Second carry blocks to rewrite, and Ball has none, so it can be given one. The tab,
// the trailing spaces, the blank lines and the comments between objects are there to be kept: an
// editor that tidied them would fail the byte comparisons below.
const char kCommented[] =
    "# A hand-written scene.\n"
    "ThunderquillScene 1\n"
    "LastFrame   12  \n"
    "\n"
    "Object Cloud\n"
    "\tKey 1 0 10 0\n"
    "  Plugin ObjReplacementHandler Thunderquill\n"
    "Version 1\n"
    "StrikeMode 2\n"
    "  Target @Ball\n"
    "      SegLen 0.25   \n"
    "End\n"
    "  EndPlugin\n"
    "# between\n"
    "\n"
    "Object Second\n"
    "  Plugin ObjReplacementHandler Thunderquill\n"
    "  Target @Cloud\n"
    "  EndPlugin\n"
    "Object Ball\n"
    "  Key 1   5 0 0\n"
    "# after the ball\n";

// Expects text with bare LF endings; a text that already had CR LF would come out with two CRs
// before each LF.
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string Example() {
  std::string text;
  // TQ_SOURCE_DIR must be a quoted string, since it is joined to the path as a literal. The last
  // argument is a size limit of 64 MiB.
  EXPECT_TRUE(tq::ReadWholeFile(TQ_SOURCE_DIR "/examples/storm.scene", text, 64u << 20));
  return text;
}

// Splicing relies on the byte ranges recorded here, so a parsed scene belongs with exactly the
// text it was parsed from.
Scene Parse(const std::string& text) {
  Scene scene;
  std::string error;
  EXPECT_TRUE(tqhost::ParseScene(text, "s.scene", scene, error)) << error;
  return scene;
}

struct SpliceCase {
  const char* name;
  std::string text;
};

std::vector<SpliceCase> Cases() {
  std::string noFinalBreak = kCommented;
  // Drops the last LF, so the text ends inside the comment after Ball. The byte-order mark case
  // below shifts the whole text by three bytes, which shows up at once if the recorded offsets
  // leave the mark out.
  noFinalBreak.pop_back();
  return {{"example", Example()},
          {"comments", kCommented},
          {"byte-order mark", "\xEF\xBB\xBF" + std::string(kCommented)},
          {"crlf", Crlf(kCommented)},
          {"no final line break", noFinalBreak},
          {"block ends the file",
           "ThunderquillScene 1\nObject A\n  Plugin ObjReplacementHandler "
           "Thunderquill\nVersion 1\n  EndPlugin"}};
}

// The lines are held without line breaks, as handlerBlock holds them; the splice adds the breaks.
const std::vector<std::string> kNewBlock = {"Version 1", "StrikeMode 1", "Name new.lwo", "End"};

TEST(SceneBlockSplice, RewritingOneBlockKeepsEveryOtherByte) {
  for (const SpliceCase& c : Cases()) {
    const Scene parsed = Parse(c.text);
    for (const SceneItem& object : parsed.items(LW_ITEM_OBJECT)) {
      // An object without a block has no old block lines to measure against; adding one is the
      // next test's subject.
      if (!object.hasHandler) continue;
      SCOPED_TRACE(std::string(c.name) + ", " + object.name);
      // The edit is made in a copy, so object still refers to the unedited scene, whose offsets
      // fit c.text.
      Scene edited = parsed;
      edited.find(object.id)->handlerBlock = kNewBlock;
      std::string text, error;
      ASSERT_TRUE(tqhost::SpliceHandlerBlock(c.text, edited, object.id, text, error)) << error;
      // Half-open byte range of the old block within c.text, from its Plugin line to behind its
      // EndPlugin line.
      const std::size_t begin = object.pluginLines.begin, end = object.pluginLines.end;
      // The result must hold at least the kept bytes, begin plus tail. Otherwise the subtractions
      // from text.size() below would wrap around.
      ASSERT_GE(text.size(), c.text.size() - (end - begin));
      EXPECT_EQ(text.substr(0, begin), c.text.substr(0, begin));
      // The new block may differ in length from the old one, so the bytes behind it are lined up
      // from the end of both texts.
      const std::size_t tail = c.text.size() - end;
      EXPECT_EQ(text.substr(text.size() - tail), c.text.substr(end));
      // The new lines take the file's line ending.
      const std::string middle = text.substr(begin, text.size() - tail - begin);
      EXPECT_EQ(middle.find("\r\n") != std::string::npos, c.text.find("\r\n") != std::string::npos)
          << middle;

      // Reading the result back shows that the block was understood as well as placed. Identifiers
      // follow kind and order, which the edit leaves alone, so they can be compared between the
      // two scenes.
      const Scene again = Parse(text);
      for (const SceneItem& other : again.items(LW_ITEM_OBJECT))
        EXPECT_EQ(other.handlerBlock,
                  other.id == object.id ? kNewBlock : parsed.find(other.id)->handlerBlock)
            << other.name;
    }
  }
}

TEST(SceneBlockSplice, AnAddedBlockFollowsTheObjectsLastLineAndARemovedOneLeavesNoTrace) {
  for (const SpliceCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Scene parsed = Parse(c.text);
    const SceneItem* ball = parsed.findByName("Ball");
    // Some cases have no Ball, such as the one where the block of A ends the file.
    if (!ball) continue;
    Scene attached = parsed;
    // Both fields are needed: the flag says that the object carries a block, and the lines say
    // what is in it.
    attached.find(ball->id)->hasHandler = true;
    attached.find(ball->id)->handlerBlock = kNewBlock;
    std::string text, error;
    ASSERT_TRUE(tqhost::SpliceHandlerBlock(c.text, attached, ball->id, text, error)) << error;
    // The offset just behind Ball's last line in the old text, where the block must go in.
    const std::size_t at = ball->lines.end;
    EXPECT_EQ(text.substr(0, at), c.text.substr(0, at));
    // A last line without a break gets one before the block.
    const std::size_t lead = c.text[at - 1] == '\n' ? 0 : 1;
    // Searching from the insertion point and demanding this exact position shows that nothing but
    // the needed break comes before the Plugin line.
    EXPECT_EQ(text.find("  Plugin ObjReplacementHandler Thunderquill", at), at + lead) << text;
    const Scene withBall = Parse(text);
    EXPECT_EQ(withBall.findByName("Ball")->handlerBlock, kNewBlock);
    // Had the block gone in ahead of a Key line, or behind another item's line, the keys or the
    // block would no longer be Ball's.
    EXPECT_EQ(withBall.findByName("Ball")->keys.size(), ball->keys.size());

    // Taking it away again gives the file back, but for a line break the addition needed.
    Scene detached = withBall;
    // A reference into detached, so the two changes below reach the scene handed to the splice.
    // That scene was copied from the one parsed from text, so its offsets fit text and not c.text.
    SceneItem& again = *detached.find(ball->id);
    again.hasHandler = false;
    again.handlerBlock.clear();
    std::string removed;
    ASSERT_TRUE(tqhost::SpliceHandlerBlock(text, detached, ball->id, removed, error)) << error;
    // Without a final break the addition had to insert one, and the removal may leave it behind,
    // so exact equality is asked for just the other files.
    if (c.text.back() == '\n') {
      EXPECT_EQ(removed, c.text);
    }
    EXPECT_FALSE(Parse(removed).findByName("Ball")->hasHandler);
  }
}

TEST(SceneBlockSplice, ABlockThatCannotBeWrittenNamesTheObjectTheKeyAndTheValue) {
  Scene scene = Parse(kCommented);
  const LWItemID cloud = scene.findByName("Cloud")->id;
  const struct {
    std::string line;
    std::string says;
  } cases[] = {
      {"Name a\nb",
       "the object 'Cloud' cannot be saved: its 'Name' value 'a\\nb' holds a "
       "control character"},
      {"    Surface x\x01.srf", "its 'Surface' value 'x\\x01.srf' holds a control character"},
      {"  EndPlugin", "its block line '  EndPlugin' would end the block"},
  };
  // The first two lines are split into key and value, with the indentation skipped, and the
  // control character is shown escaped in the message. The third is refused because an indented
  // EndPlugin still closes a block when it is read back.
  for (const auto& c : cases) {
    // The whole block is replaced on each pass, so the bad line of the case before cannot cause
    // the refusal.
    scene.find(cloud)->handlerBlock = {"Version 1", c.line, "End"};
    // A marker value: a refused splice must leave its output text alone, so that a caller cannot
    // save half a result.
    std::string text = "untouched", error;
    EXPECT_FALSE(tqhost::SpliceHandlerBlock(kCommented, scene, cloud, text, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(text, "untouched");
  }
}

}  // namespace
}  // namespace tqtest
