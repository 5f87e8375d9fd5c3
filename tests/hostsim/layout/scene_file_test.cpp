// The scene file format of the replacement Layout host: what a file gives, the faults it is
// refused for (with file and line), and that a written scene reads back the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scene_parser.h"
#include "scene_render.h"
#include "scene_writer.h"

namespace tqtest {
namespace {

using tqhost::Scene;
using tqhost::SceneItem;

// For texts that must parse; the parser's message is shown if one does not.
Scene Parse(const std::string& text) {
  Scene scene;
  std::string error;
  EXPECT_TRUE(tqhost::ParseScene(text, "s.scene", scene, error)) << error;
  return scene;
}

// The opposite of Parse: the text must be refused, and the message is handed back for comparison.
// An accepted text is printed, since the error would then say nothing.
std::string ParseError(const std::string& text) {
  Scene scene;
  std::string error;
  EXPECT_FALSE(tqhost::ParseScene(text, "s.scene", scene, error)) << text;
  return error;
}

// Holds the format's looser corners together: a name with a space, keys with and without angles, a
// remark and a blank line inside a block, a target number that no item has, spaces around a target
// name, and a single CR LF line among LF ones.
const char kStorm[] =
    "# a comment\n"
    "\n"
    "ThunderquillScene 1\n"
    "FirstFrame -2\n"
    "LastFrame 40\n"
    "FrameStep 2\n"
    "FramesPerSecond 24\n"
    "Object Storm Cloud\n"
    "  Key 0  0 10 0\n"
    "  Key 20 5 10 0  90 0 0\n"
    "  Plugin ObjReplacementHandler Thunderquill\n"
    "Version 1\n"
    "StrikeMode 1\n"
    "  Target @Lamp\n"
    "    # the module skips what it does not know\n"
    "\n"
    "  Target 0x1A\n"
    "  Target @  Ball  \n"
    "End\n"
    "  EndPlugin\n"
    "Light Lamp\r\n"
    "Object Ball\n"
    "  Key 1.5 1 2 3 4 5 6\n"
    "Bone Arm\n"
    "Camera Eye\n";

TEST(SceneFile, GivesRangeItemsIdentifiersKeysAndResolvedBlocks) {
  // The pointers taken below point into this scene, so it has to outlive them and stay unchanged.
  const Scene s = Parse(kStorm);
  EXPECT_EQ(s.firstFrame, -2);
  EXPECT_EQ(s.lastFrame, 40);
  EXPECT_EQ(s.frameStep, 2);
  EXPECT_EQ(s.framesPerSecond, 24.0);

  const SceneItem* cloud = s.findByName("Storm Cloud");
  const SceneItem* ball = s.findByName("Ball");
  const SceneItem* lamp = s.findByName("Lamp");
  // Stops the test before a missing item is followed as a null pointer.
  ASSERT_TRUE(cloud && ball && lamp && s.findByName("Arm") && s.findByName("Eye"));
  // By kind and order of appearance, whatever the order of kinds in the file.
  EXPECT_EQ(cloud->id, 0x10000001u);
  // The top four bits give the kind and the rest counts from 1 within it, so Ball is the second
  // object although a light stands between it and the cloud.
  EXPECT_EQ(ball->id, 0x10000002u);
  EXPECT_EQ(lamp->id, 0x20000001u);
  // The camera comes after the bone in the file, yet its kind has the lower number.
  EXPECT_EQ(s.findByName("Eye")->id, 0x30000001u);
  EXPECT_EQ(s.findByName("Arm")->id, 0x40000001u);

  ASSERT_EQ(cloud->keys.size(), 2u);
  // Key lines give the frame, then X Y Z, then optionally heading, pitch and bank.
  EXPECT_EQ(cloud->keys[1].frame, 20.0);
  EXPECT_EQ(cloud->keys[1].position.x, 5.0);
  EXPECT_EQ(cloud->keys[1].heading, 90.0);
  // This key gives no angles, and they are taken as 0.
  EXPECT_EQ(cloud->keys[0].heading, 0.0);
  // The sixth number after the frame 1.5, which shows that frames need not be whole.
  EXPECT_EQ(ball->keys[0].bank, 6.0);

  EXPECT_TRUE(cloud->hasHandler);
  EXPECT_FALSE(ball->hasHandler);
  // Names are resolved (also to items declared later); everything else is passed verbatim.
  EXPECT_EQ(cloud->handlerBlock,
            (std::vector<std::string>{"Version 1", "StrikeMode 1", "  Target 0x20000001",
                                      "    # the module skips what it does not know", "",
                                      "  Target 0x1A", "  Target 0x10000002", "End"}));
}

// A file may leave out the four range settings, and an item may have no keys.
TEST(SceneFile, DefaultsWithoutHeaderValues) {
  const Scene s = Parse("ThunderquillScene 1\nObject A\n");
  EXPECT_EQ(s.firstFrame, 1);
  EXPECT_EQ(s.lastFrame, 60);
  EXPECT_EQ(s.frameStep, 1);
  EXPECT_EQ(s.framesPerSecond, 30.0);
  EXPECT_TRUE(s.findByName("A")->keys.empty());
}

TEST(SceneFile, RefusesFaultsWithFileLineAndReason) {
  const std::string h = "ThunderquillScene 1\n";
  const struct {
    std::string text;
    std::string expected;  // the whole message starts with this
  } cases[] = {
      {"", "s.scene:1: not a Thunderquill scene"},
      {"\n# only a comment\n", "s.scene:2: not a Thunderquill scene"},
      {"Object A\n", "s.scene:1: not a Thunderquill scene"},
      {"ThunderquillScene 2\n", "s.scene:1: unsupported scene version '2'"},
      {h + "Frob 1\n", "s.scene:2: unknown keyword 'Frob'"},
      {h + "FirstFrame 1\nFirstFrame 2\n", "s.scene:3: FirstFrame is given twice"},
      {h + "Object A\nLastFrame 9\n", "s.scene:3: LastFrame must come before the first item"},
      {h + "FirstFrame x\n", "s.scene:2: FirstFrame needs one whole number"},
      {h + "FirstFrame 1.5\n", "s.scene:2: FirstFrame needs one whole number"},
      {h + "LastFrame 1000001\n", "s.scene:2: LastFrame needs one whole number"},
      {h + "LastFrame 99999999999999999999\n", "s.scene:2: LastFrame needs one whole number"},
      {h + "FrameStep 0\n", "s.scene:2: FrameStep needs one whole number from 1"},
      {h + "FramesPerSecond 0\n", "s.scene:2: FramesPerSecond needs one number"},
      {h + "FramesPerSecond nan\n", "s.scene:2: FramesPerSecond needs one number"},
      {h + "FirstFrame 9\nLastFrame 3\n", "s.scene:3: FirstFrame 9 is after LastFrame 3"},
      {h + "Key 0 0 0 0\n", "s.scene:2: Key before the first item"},
      {h + "Object A\n  Key 0 0 0\n", "s.scene:3: Key needs FRAME X Y Z"},
      {h + "Object A\n  Key 0 0 0 0 1\n", "s.scene:3: Key needs FRAME X Y Z"},
      {h + "Object A\n  Key 0 0 zero 0\n", "s.scene:3: Key value 'zero' is not a number"},
      {h + "Object A\n  Key 0 0 inf 0\n", "s.scene:3: Key value 'inf' is not a number"},
      {h + "Object A\n  Key 2e6 0 0 0\n", "s.scene:3: Key frame 2e6 is outside"},
      {h + "Object A\n  Key 5 0 0 0\n  Key 5 1 1 1\n", "s.scene:4: Key frame 5 does not come"},
      {h + "Object\n", "s.scene:2: Object needs a name"},
      {h + "Object A\nLight A\n", "s.scene:3: a second item named 'A'"},
      {h + "Plugin ObjReplacementHandler Thunderquill\n", "s.scene:2: Plugin before the first"},
      {h + "Light L\nPlugin ObjReplacementHandler Thunderquill\nEndPlugin\n",
       "s.scene:3: only objects carry the replacement handler"},
      {h + "Object A\nPlugin Other Thunderquill\nEndPlugin\n", "s.scene:3: unknown plug-in"},
      {h + "Object A\nPlugin ObjReplacementHandler Thunderquill\nEndPlugin\n"
           "Plugin ObjReplacementHandler Thunderquill\nEndPlugin\n",
       "s.scene:5: the object 'A' has a second Plugin block"},
      {h + "Object A\nPlugin ObjReplacementHandler Thunderquill\nVersion 1\n",
       "s.scene:3: the Plugin block has no EndPlugin line"},
      {h + "EndPlugin\n", "s.scene:2: EndPlugin without a Plugin line"},
      {h + "Object A\nPlugin ObjReplacementHandler Thunderquill\n  Target @\nEndPlugin\n",
       "s.scene:4: Target @ needs an item name"},
      {h + "Object A\nPlugin ObjReplacementHandler Thunderquill\n  Target @Bal\nEndPlugin\n"
           "Object Ball\n",
       "s.scene:4: Target @Bal: no item of the scene has that name"},
      {h + "Object A\x01\n", "s.scene:2: control character 0x01 in the line"},
      {h + "Object A\nPlugin ObjReplacementHandler Thunderquill\n" + std::string("Name a\0b\n", 9) +
           "EndPlugin\n",
       "s.scene:4: control character 0x00"},
      {h + "Object " + std::string(5000, 'x') + "\n", "s.scene:2: line longer than 4096"},
  };
  // The case with a zero byte is built with the length 9, because the byte would otherwise end the
  // string before the parser saw it.
  for (const auto& c : cases) {
    const std::string error = ParseError(c.text);
    // The message must begin with the expected text; what follows, such as the permitted range, is
    // left open.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
  }
}

TEST(SceneFile, TargetNamesAreMatchedExactly) {
  const std::string block =
      "ThunderquillScene 1\nObject Src\nPlugin ObjReplacementHandler Thunderquill\n"
      "  Target @ball\nEndPlugin\nObject Ball\n";
  // 'ball' and 'Ball' are different names, also where the file system would treat them alike.
  EXPECT_NE(ParseError(block).find("Target @ball: no item"), std::string::npos);
}

TEST(SceneFile, AFileThatCannotBeReadIsNamedWithTheSystemsReason) {
  Scene scene;
  std::string error;
  // The result tells the caller that reading failed, as opposed to a fault in the contents, and
  // the message carries the path and the system's reason.
  EXPECT_EQ(tqhost::LoadSceneFile("/nonexistent/x.scene", scene, error),
            tqhost::SceneLoad::CannotRead);
  EXPECT_EQ(error, "cannot read the scene file /nonexistent/x.scene: No such file or directory");
  // A folder must be refused as well, rather than read as an empty scene.
  EXPECT_EQ(tqhost::LoadSceneFile("/", scene, error), tqhost::SceneLoad::CannotRead);
  EXPECT_EQ(error, "cannot read the scene file /: Is a directory");
}

TEST(SceneFile, WrittenSceneReadsBackTheSame) {
  Scene s = Parse(kStorm);
  // In double arithmetic the sum is 0.30000000000000004. A writer using fewer than 17 significant
  // digits would give back 0.3, a different number.
  s.find(0x10000002)->keys[0].position.x = 0.1 + 0.2;  // not short in decimal
  std::string text, error;
  ASSERT_TRUE(tqhost::FormatScene(s, text, error)) << error;
  const Scene back = Parse(text);
  EXPECT_EQ(back.firstFrame, s.firstFrame);
  EXPECT_EQ(back.lastFrame, s.lastFrame);
  EXPECT_EQ(back.frameStep, s.frameStep);
  EXPECT_EQ(back.framesPerSecond, s.framesPerSecond);
  // The counts are checked with ASSERT here and below, because the loops use one scene's sizes to
  // index the other.
  ASSERT_EQ(back.itemCount(), s.itemCount());
  for (int kind = 0; kind < tqhost::kItemKinds; ++kind) {
    ASSERT_EQ(back.items(kind).size(), s.items(kind).size());
    for (std::size_t i = 0; i < s.items(kind).size(); ++i) {
      const SceneItem& a = s.items(kind)[i];
      const SceneItem& b = back.items(kind)[i];
      EXPECT_EQ(a.name, b.name);
      // No item was removed, so counting afresh on reading gives the same identifiers. The next
      // test covers the other case.
      EXPECT_EQ(a.id, b.id);
      // Both sides hold resolved numbers; the names appear in the written text alone, as the last
      // two checks show.
      EXPECT_EQ(a.handlerBlock, b.handlerBlock);
      ASSERT_EQ(a.keys.size(), b.keys.size());
      for (std::size_t k = 0; k < a.keys.size(); ++k) {
        // Compared exactly, without a tolerance, since a save must not shift a key even slightly.
        EXPECT_EQ(a.keys[k].frame, b.keys[k].frame);
        EXPECT_EQ(a.keys[k].position.x, b.keys[k].position.x);
        EXPECT_EQ(a.keys[k].position.y, b.keys[k].position.y);
        EXPECT_EQ(a.keys[k].position.z, b.keys[k].position.z);
        EXPECT_EQ(a.keys[k].heading, b.keys[k].heading);
        EXPECT_EQ(a.keys[k].pitch, b.keys[k].pitch);
        EXPECT_EQ(a.keys[k].bank, b.keys[k].bank);
      }
    }
  }
  // The scene holds 0x20000001 here, and the writer turns it back into the item's name, so the
  // line stays right when the numbering changes.
  EXPECT_NE(text.find("  Target @Lamp\n"), std::string::npos);
  EXPECT_NE(text.find("  Target 0x1A\n"), std::string::npos);  // no such item: kept
}

TEST(SceneFile, SavedTargetsFollowTheirItemsWhenEarlierItemsWereRemoved) {
  // Src, B and C get the numbers 1, 2 and 3 in the object range, so the target line holds
  // 0x10000003 after parsing.
  Scene s = Parse(
      "ThunderquillScene 1\nObject Src\nPlugin ObjReplacementHandler Thunderquill\n"
      "  Target @C\nEndPlugin\nObject B\nObject C\n");
  ASSERT_TRUE(s.remove(s.findByName("B")->id));
  EXPECT_EQ(s.findByName("C")->id, 0x10000003u);  // identifiers of the others are kept
  std::string text, error;
  // The target is written as '@C', and reading resolves it to whatever number C has then. Had the
  // old number been written, it would name no item of the new file.
  ASSERT_TRUE(tqhost::FormatScene(s, text, error)) << error;
  const Scene back = Parse(text);
  // C is the second object now and has a new identifier; its target line follows it.
  EXPECT_EQ(back.findByName("C")->id, 0x10000002u);
  EXPECT_EQ(back.findByName("Src")->handlerBlock,
            (std::vector<std::string>{"  Target 0x10000002"}));
}

TEST(SceneFile, WriterRefusesWhatTheFormatCannotHold) {
  std::string text, error;
  // Built by hand, because the parser would not give a scene with these faults.
  Scene s;
  LWItemID id = 0;
  ASSERT_TRUE(s.addItem(LW_ITEM_OBJECT, "A", id));
  s.find(id)->hasHandler = true;
  // Spaces around the word do not help: the line would still close the block when read back, and
  // 'End' of the scene's text would be taken for scene lines.
  s.find(id)->handlerBlock = {"Version 1", "  EndPlugin "};
  EXPECT_FALSE(tqhost::FormatScene(s, text, error));
  // Written out, this one line would become two.
  s.find(id)->handlerBlock = {"Name a\nb"};
  EXPECT_FALSE(tqhost::FormatScene(s, text, error));
  // Clears the earlier fault, so the refusal below can come from the padded name and nothing else.
  s.find(id)->handlerBlock = {};
  ASSERT_TRUE(s.addItem(LW_ITEM_LIGHT, " padded", id));
  EXPECT_FALSE(tqhost::FormatScene(s, text, error));
  // The quotes in the message make the leading space visible.
  EXPECT_NE(error.find("' padded'"), std::string::npos) << error;
}

TEST(SceneFile, EnumerationWalksEachKindInOrderAndSurvivesRemoval) {
  Scene s = Parse("ThunderquillScene 1\nObject A\nLight L\nObject B\nObject C\n");
  std::vector<std::string> names;
  // The module's way through the items: first gives the start, and next takes an identifier, not a
  // position.
  for (const SceneItem* i = s.first(LW_ITEM_OBJECT); i; i = s.next(i->id)) names.push_back(i->name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
  // The walk stays within one kind: objects exist, but L is the last light.
  EXPECT_EQ(s.next(s.findByName("L")->id), nullptr);
  EXPECT_EQ(s.first(LW_ITEM_BONE), nullptr);
  // No kind has this number, and the answer is null rather than a read outside the lists.
  EXPECT_EQ(s.first(7), nullptr);
  ASSERT_TRUE(s.remove(s.findByName("B")->id));
  // Removing an item a second time is reported as a failure and changes nothing that the walk
  // below relies on.
  EXPECT_FALSE(s.remove(0x10000002));
  // The gap left by B is stepped over.
  EXPECT_EQ(s.next(s.findByName("A")->id)->name, "C");
  EXPECT_EQ(s.find(0x10000002), nullptr);
  LWItemID id = 0;
  ASSERT_TRUE(s.addItem(LW_ITEM_OBJECT, "D", id));
  EXPECT_EQ(id, 0x10000004u);  // a removed identifier is never given again
}

// Two objects never get one output name, also when an earlier object is already named
// like the suffixed one.
TEST(OutputStems, ClashingNamesStayDistinct) {
  // Built with addItem, since the parser refuses two items of the same name.
  tqhost::Scene s;
  LWItemID first = 0, second = 0, third = 0;
  ASSERT_TRUE(s.addItem(LW_ITEM_OBJECT, "placeholder", first));
  ASSERT_TRUE(s.addItem(LW_ITEM_OBJECT, "a", second));
  ASSERT_TRUE(s.addItem(LW_ITEM_OBJECT, "a", third));
  char suffixed[32];
  // The suffix is the object's identifier in eight hex digits. The third object is 0x10000003, so
  // this gives 'a_10000003'.
  std::snprintf(suffixed, sizeof suffixed, "a_%08X", unsigned(third));
  // Renamed afterwards, because the third object's identifier is not known until it has been
  // added.
  s.find(first)->name = suffixed;
  const std::vector<std::string> stems = tqhost::OutputStems(s, {first, second, third});
  ASSERT_EQ(stems.size(), 3u);
  EXPECT_EQ(stems[0], suffixed);
  EXPECT_EQ(stems[1], "a");
  // The plain name is taken by the second object and the suffixed one by the first, so a counter
  // is added: 'a_10000003_2'.
  EXPECT_EQ(stems[2], std::string(suffixed) + "_2");
}

// Names that differ only in case would be one file on Windows: the later one is told apart.
TEST(OutputStems, NamesDifferingOnlyInCaseStayDistinct) {
  tqhost::Scene s;
  LWItemID first = 0, second = 0;
  ASSERT_TRUE(s.addItem(LW_ITEM_OBJECT, "Bolt", first));
  ASSERT_TRUE(s.addItem(LW_ITEM_OBJECT, "BOLT", second));
  char suffixed[32];
  std::snprintf(suffixed, sizeof suffixed, "BOLT_%08X", unsigned(second));
  // The first object keeps its plain name, and the second keeps its own capitals and gains its
  // identifier, 'BOLT_10000002'.
  EXPECT_EQ(tqhost::OutputStems(s, {first, second}), (std::vector<std::string>{"Bolt", suffixed}));
}

// The walk the module makes on every evaluation: each kind's items in order, through items
// added after others were removed, and nothing after an identifier no item has.
TEST(SceneFile, NextIdWalksEachKindInOrderThroughRemovalsAndAdditions) {
  Scene s = Parse("ThunderquillScene 1\nObject A\nObject B\nObject C\nLight L\nObject D\n");
  // Collects the names of one kind by following nextId. An identifier without an item would give a
  // null pointer from find, so the walk also relies on nextId naming existing items.
  const auto walk = [&s](int kind) {
    std::vector<std::string> names;
    const tqhost::SceneItem* first = s.first(kind);
    for (LWItemID id = first ? first->id : LW_NULL_ITEM; id != LW_NULL_ITEM; id = s.nextId(id))
      names.push_back(s.find(id)->name);
    return names;
  };
  EXPECT_EQ(walk(LW_ITEM_OBJECT), (std::vector<std::string>{"A", "B", "C", "D"}));
  const LWItemID b = s.findByName("B")->id;
  // Both numbers are read before the removals, after which their names can no longer be looked up.
  const LWItemID d = s.findByName("D")->id;
  // Before any removal every kind is numbered without gaps: its last item, numbers past it
  // or before its first, a kind with no items and top bits of no kind end the walk all the
  // same.
  for (const LWItemID none :
       {d, d + 1, tqhost::KindBase(LW_ITEM_OBJECT), tqhost::KindBase(LW_ITEM_LIGHT) + 2,
        tqhost::KindBase(LW_ITEM_CAMERA) + 1, LWItemID(0x50000001), LWItemID(0xF0000002)})
    EXPECT_EQ(s.nextId(none), LW_NULL_ITEM) << std::hex << none;
  ASSERT_TRUE(s.remove(b));
  ASSERT_TRUE(s.remove(d));
  LWItemID e = 0;
  ASSERT_TRUE(s.addItem(LW_ITEM_OBJECT, "E", e));
  // After two removals the numbers have gaps, so adding 1 no longer finds the next item; E must
  // still come last.
  EXPECT_EQ(walk(LW_ITEM_OBJECT), (std::vector<std::string>{"A", "C", "E"}));
  EXPECT_EQ(walk(LW_ITEM_LIGHT), (std::vector<std::string>{"L"}));
  ASSERT_TRUE(s.remove(s.findByName("A")->id));
  // With A gone, the walk has to begin at C, which shows that first does not count on the number 1
  // being present.
  EXPECT_EQ(walk(LW_ITEM_OBJECT), (std::vector<std::string>{"C", "E"}));
  // B's old number lies between existing ones, yet it leads nowhere: a removed item has no
  // successor, even though C follows its place.
  for (const LWItemID none : {b, d, e + 1, LWItemID(0), LWItemID(0x7FFFFFFF), LWItemID(0xFFFFFFFF)})
    EXPECT_EQ(s.nextId(none), LW_NULL_ITEM) << std::hex << none;
}

}  // namespace
}  // namespace tqtest
