// Large scenes through the replacement host's scene file reader and writer. Both used to
// compare every new item (and every "Target" line) with all items before it, so a scene of
// 100000 items took about 20 s to read and one with 50000 targets about 9 s to write.
#include <gtest/gtest.h>

#include <string>

#include "scene_parser.h"
#include "scene_writer.h"

namespace {

std::string ItemLines(const char* keyword, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(keyword) + " Null" + std::to_string(i) + "\n";
  return text;
}

TEST(SceneFileSize, MostItemsAllowedAreReadAndNamesStayUnique) {
  const int count = int(tqhost::kMaxItems) - 1;
  const std::string text = "ThunderquillScene 1\n" + ItemLines("Object", count);
  tqhost::Scene scene;
  std::string error;
  ASSERT_TRUE(tqhost::ParseScene(text, "big.lws", scene, error)) << error;
  EXPECT_EQ(scene.itemCount(), std::size_t(count));

  tqhost::Scene again;
  EXPECT_FALSE(tqhost::ParseScene(text + "Light Null99998\n", "big.lws", again, error));
  EXPECT_EQ(error,
            "big.lws:100001: a second item named 'Null99998' (names must be unique; the "
            "first is a Object)");
}

TEST(SceneFileSize, ManyTargetsAreResolvedAndWrittenBackByName) {
  const int count = 50000;
  std::string text =
      "ThunderquillScene 1\nObject Source\n  Plugin ObjReplacementHandler Thunderquill\n";
  for (int i = 0; i < count; ++i) text += "  Target @Null" + std::to_string(i) + "\n";
  text += "  EndPlugin\n" + ItemLines("Light", count);
  tqhost::Scene scene;
  std::string error;
  ASSERT_TRUE(tqhost::ParseScene(text, "targets.lws", scene, error)) << error;
  const tqhost::SceneItem* source = scene.findByName("Source");
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->handlerBlock.size(), std::size_t(count));
  EXPECT_EQ(source->handlerBlock.back(), "  Target 0x2000C350");

  std::string written;
  ASSERT_TRUE(tqhost::FormatScene(scene, written, error)) << error;
  EXPECT_NE(written.find("  Target @Null49999\n  EndPlugin\n"), std::string::npos);
}

}  // namespace
