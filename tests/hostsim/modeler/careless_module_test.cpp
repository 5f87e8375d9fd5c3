// The host's own guards, shown with a module that breaks the rules (careless_module.cpp).
#include <gtest/gtest.h>

#include "modeler_host.h"
#include "module_loader.h"

#ifndef TQ_CARELESS_MODULE
#error "TQ_CARELESS_MODULE must name careless_md.p"
#endif

namespace tqhost {
namespace {

TEST(CarelessModule, TheHostEndsAnEditLeftOpenAndDiscardsIt) {
  std::string error;
  auto module = LoadedModule::Open(TQ_CARELESS_MODULE, error);
  ASSERT_TRUE(module) << error;
  ModelerHost host;
  host.mesh().points.push_back({{0, 0, 0}, true});
  host.panels().setAnswers({{}, true});
  ASSERT_TRUE(host.runCommand(*module, error)) << error;
  ASSERT_EQ(host.edits().size(), 1u);
  EXPECT_TRUE(host.edits()[0]->abandoned());
  EXPECT_FALSE(host.edits()[0]->open());
  EXPECT_EQ(host.mesh().points.size(), 1u);
  EXPECT_EQ(host.panels().undestroyedPanels(), 1);

  // The abandoned edit does not block the next run's.
  ASSERT_TRUE(host.runCommand(*module, error));
  ASSERT_EQ(host.edits().size(), 2u);
  EXPECT_TRUE(host.editBegins()[1].granted);

  ObjectImport import("any.tqo");
  EXPECT_FALSE(host.runLoader(*module, import, error));
  EXPECT_NE(error.find("ObjectLoader"), std::string::npos) << error;
}

}  // namespace
}  // namespace tqhost
