#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialog_test_host.h"
#include "dialogs/dialog_host_services.h"
#include "layout_module.h"

namespace tqdialogs {
namespace {

// A host whose file request leaves in the path buffer whatever the test says, as a host
// may that shows no folder for a plain file name.
struct Request {
  std::string title, name, path;
};
std::vector<Request> gRequests;
std::string gPathLeft;

std::int32_t Serve(const char* title, char* name, char* path, char* fullName, std::int32_t n) {
  gRequests.push_back({title, name, path});
  std::snprintf(path, std::size_t(n), "%s", gPathLeft.c_str());
  std::snprintf(fullName, std::size_t(n), "%s", "chosen.tgt");
  return 1;
}

void* Global(const char* service, std::int32_t) {
  return std::string(service) == LW_FILE_REQUEST_NAME ? reinterpret_cast<void*>(&Serve) : nullptr;
}

TEST(RequestFile, AFolderIsADotAtItsFirstUseOnlyAndThenAsTheHostLeftIt) {
  DialogTestHost host;
  host.module.hostGlobal = Global;
  auto instance = host.newInstance();
  gRequests.clear();
  tq::RequestFolder& save = tq::TheLayoutModule().saveFolder;
  EXPECT_FALSE(save.used);
  gPathLeft = "";
  EXPECT_EQ(tq::RequestFile(*instance, "Save Target Settings", "*.tgt", save), "chosen.tgt");
  gPathLeft = "kept";
  tq::RequestFile(*instance, "Save Target Settings", "*.tgt", save);
  tq::RequestFile(*instance, "Save Target Settings", "*.tgt", save);
  tq::RequestFile(*instance, "Load Target Settings", "*.tgt", tq::TheLayoutModule().loadFolder);
  ASSERT_EQ(gRequests.size(), 4u);
  EXPECT_EQ(gRequests[0].path, ".");
  EXPECT_EQ(gRequests[0].name, "*.tgt");
  EXPECT_EQ(gRequests[1].path, "");  // as the host left it, not "." again
  EXPECT_EQ(gRequests[2].path, "kept");
  EXPECT_EQ(gRequests[3].path, ".");  // each button keeps its own
}

}  // namespace
}  // namespace tqdialogs
