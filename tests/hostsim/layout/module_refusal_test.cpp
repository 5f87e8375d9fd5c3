// Modules the replacement Layout host must refuse with a clear message: missing, not a
// library, without descriptor, with a wrong sync word, without the handler server.
#include <gtest/gtest.h>

#include "file_io.h"
#include "layout_session.h"
#include "temp_folder.h"

#ifndef TQ_FAKE_MODULE_DIR
#error "TQ_FAKE_MODULE_DIR must name the folder of the fake modules"
#endif

namespace tqtest {
namespace {

std::string StartError(const std::string& path) {
  tqhost::Scene scene;
  std::string error;
  EXPECT_EQ(tqhost::LayoutSession::Start(path, scene, error), nullptr) << path;
  return error;
}

std::string Fake(const char* name) {
  return std::string(TQ_FAKE_MODULE_DIR) + "/" + name;
}

TEST(ModuleRefusal, EachBadModuleIsRefusedWithItsReason) {
  TempFolder folder;
  const std::string text = folder.file("zarqi_lw.p");
  ASSERT_TRUE(tq::ReplaceFile(text, "not a library\n", tq::FileMode::Text));
  const struct {
    std::string path;
    std::string says;
  } cases[] = {
      {folder.file("missing.p"), "module not found: " + folder.file("missing.p")},
      {text, "cannot load module " + text},
      {Fake("fake_no_descriptor.p"), "not a plug-in module (no _mod_descrip)"},
      {Fake("fake_bad_sync.p"), "invalid module descriptor in"},
      {Fake("fake_no_handler.p"), "has no ObjReplacementHandler server named Thunderquill"},
  };
  for (const auto& c : cases) {
    const std::string error = StartError(c.path);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
  }
}

}  // namespace
}  // namespace tqtest
