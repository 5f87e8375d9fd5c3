// Text members cut to their field (Name: 19 characters, Surface: 127, each ending at a zero
// byte) used to be trimmed of trailing blanks before the cut, so a cut that ended in blanks
// kept them. Saved lines cannot carry trailing blanks, so the member changed on the next save
// and load: a scene block's Name "a_Tas BnrsBnrss    " came back as "a_Tas BnrsBnrss" (found
// by fuzz_scene_block), and a settings file's Surface "\f].-ke " followed by a zero byte came
// back without its last blank (found by fuzz_target_settings).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "block_states.h"
#include "bolt_instance.h"
#include "dialogs/target_settings_file.h"
#include "dialogs/target_settings_writer.h"
#include "fixed_text.h"
#include "scene_block.h"

namespace {

std::string Input(const std::string& name) {
  std::ifstream in(std::string(TQ_REGRESSION_INPUTS) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> InputLines(const std::string& name) {
  // The harness's first byte chooses how its fake host reports lengths; the rest is the block.
  std::vector<std::string> lines;
  std::string line;
  std::istringstream rest(Input(name).substr(1));
  while (std::getline(rest, line)) lines.push_back(line);
  return lines;
}

std::unique_ptr<tq::BoltInstance> Load(std::vector<std::string> lines) {
  auto instance = tq::CreateInstance(nullptr);
  tqhost::BlockReader reader(std::move(lines));
  tq::LoadInstance(*instance, *reader.state());
  return instance;
}

std::vector<std::string> Save(const tq::BoltInstance& instance) {
  tqhost::BlockWriter writer;
  tq::SaveInstance(instance, *writer.state());
  return writer.lines();
}

TEST(TextFieldCut, SceneBlockNameCutInBlanksReadsBackTheSame) {
  const auto loaded = Load(InputLines("scene_block_name_cut_in_blanks.blk"));
  EXPECT_EQ(tq::FixedText(loaded->Name), "a_Tas BnrsBnrss");
  const std::vector<std::string> saved = Save(*loaded);
  EXPECT_EQ(Save(*Load(saved)), saved);
}

TEST(TextFieldCut, SceneBlockSurfaceCutInBlanksReadsBackTheSame) {
  const std::string path = std::string(120, 'p') + "        tail";
  const auto loaded = Load({"Version 1", "  Target 0x10000001", "    Surface " + path, "End"});
  ASSERT_EQ(loaded->targets.size(), 1u);
  EXPECT_EQ(tq::FixedText(loaded->targets.front()->Surface), std::string(120, 'p'));
  const std::vector<std::string> saved = Save(*loaded);
  EXPECT_EQ(Save(*Load(saved)), saved);
}

TEST(TextFieldCut, SettingsFileSurfaceCutInBlanksKeepsNoBlanks) {
  tq::TargetEntry entry;
  tq::ReadTargetSettingsText(entry, "Surface " + std::string(120, 's') + "        tail\nFlags 3\n");
  EXPECT_EQ(tq::FixedText(entry.Surface), std::string(120, 's'));
  EXPECT_EQ(entry.Flags, 3);
}

TEST(TextFieldCut, SettingsFileSurfaceEndsAtAZeroByteWithoutItsBlanks) {
  const std::string text = Input("settings_surface_zero_byte.tgt");
  ASSERT_NE(text.find('\0'), std::string::npos);
  tq::TargetEntry entry;
  tq::ReadTargetSettingsText(entry, text);
  EXPECT_EQ(tq::FixedText(entry.Surface), "\f].-ke");
  const std::string written = tq::FormatTargetSettings(entry);
  tq::TargetEntry reread;
  tq::ReadTargetSettingsText(reread, written);
  EXPECT_EQ(tq::FormatTargetSettings(reread), written);
}

}  // namespace
