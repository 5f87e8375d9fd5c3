// The kind of the files a scene names, told without opening them: a FIFO, a device, a folder
// or a socket is found at its line, and a regular or missing file is not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "file_io.h"
#include "named_file_checks.h"
#include "scene_parser.h"
#include "temp_folder.h"

namespace tqtest {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// Covers the cases by path alone: entries made in a temporary folder, plus /dev/null for the
// device. Nothing ever writes to the FIFO, so a check that opened it for reading in the usual
// blocking way would hang here instead of failing.
TEST(NamedFileChecks, EachKindOfFileIsTold) {
  TempFolder folder;
  ASSERT_EQ(mkfifo(folder.file("fifo.srf").c_str(), 0600), 0);
  fs::create_directory(folder.file("dir.srf"));
  ASSERT_TRUE(tq::ReplaceFile(folder.file("plain.srf"), "FORM", tq::FileMode::Binary));
  // The link's target is relative, so it resolves inside the temporary folder. The expected kind
  // is that of the FIFO it leads to, not of the link.
  fs::create_symlink("fifo.srf", folder.file("link.srf"));
  const struct {
    std::string path;
    const char* kind;
  } cases[] = {
      {folder.file("fifo.srf"), "a FIFO"}, {folder.file("link.srf"), "a FIFO"},
      {"/dev/null", "a device"},           {folder.file("dir.srf"), "a folder"},
      {folder.file("plain.srf"), ""},      {folder.file("none.srf"), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(tqhost::SpecialFileKind(c.path), c.kind) << c.path;
}

TEST(NamedFileChecks, SceneSurfacesAndTheModulesFilesAreFoundAtTheirLines) {
  TempFolder folder;
  ASSERT_EQ(mkfifo(folder.file("fifo.srf").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(folder.file("default.tgt").c_str(), 0600), 0);
  fs::create_directory(folder.file("default.tqo"));
  const std::string text =
      "ThunderquillScene 1\nObject Cloud\n  Plugin ObjReplacementHandler Thunderquill\n"
      "  Target @Ball\n    Surface fifo.srf   \n    Surface /dev/zero\n    Surface ok.srf\n"
      "    Surface\nEnd\n    Surface fifo.srf\n  EndPlugin\nObject Ball\n";
  tqhost::Scene scene;
  std::string error;
  ASSERT_TRUE(tqhost::ParseScene(text, "s.scene", scene, error)) << error;
  // Joining all warnings into one string makes the comparison check their order and the absence of
  // extra ones too.
  std::string found;
  for (const auto& w : tqhost::CheckNamedFileKinds(scene, "s.scene", folder.path()))
    found += tqhost::FormatHostWarning(w) + "\n";
  const std::string tail = ", not a file: the module would wait on it or read nothing sound\n";
  EXPECT_EQ(found, fs::path(folder.file("default.tqo")).string() +
                       ": warning: the module's default.tqo is a folder" + tail +
                       fs::path(folder.file("default.tgt")).string() +
                       ": warning: the module's default.tgt is a FIFO" + tail +
                       "s.scene:5: warning: surface file 'fifo.srf' is a FIFO" + tail +
                       "s.scene:6: warning: surface file '/dev/zero' is a device" + tail);

  // After loading, the surfaces the module's targets wear, default.tgt's too.
  found.clear();
  // These entries carry no scene position, so the expected warning has the scene's name without a
  // line number.
  for (const auto& w : tqhost::CheckLoadedSurfaceKinds(
           {{"Target 0x10000002", "Surface fifo.srf"}, {"Target 0x10000002", "Surface ok.srf"}},
           "s.scene", folder.path()))
    found += tqhost::FormatHostWarning(w) + "\n";
  EXPECT_EQ(found, "s.scene: warning: surface file 'fifo.srf' (from default.tgt) is a FIFO" + tail);
}
#endif

}  // namespace
}  // namespace tqtest
