// The built zarqi_lw.p loaded the way the host loads it: descriptor, servers, startup,
// handler callbacks, shutdown with "default.tqo", unloading and loading again.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fake_layout_host.h"
#include "lw_layout.h"
#include "lw_module.h"
#include "test_support.h"

namespace {

using tqtest::FakeLayoutHost;

// Holds the text block that ReadLine hands out. The next index moves forward one line per call and
// is not reset, so one Lines value can be read through once.
struct Lines {
  std::vector<std::string> lines;
  std::size_t next = 0;
};

// Copies one line and returns its length, or -1 once the lines have run out; an empty line returns
// 0 and so does not end the block. A line that does not fit is cut to capacity - 1 characters to
// leave room for the terminator, so capacity must be at least 1.
std::int32_t ReadLine(void* data, char* buf, std::int32_t capacity) {
  auto* src = static_cast<Lines*>(data);
  if (src->next >= src->lines.size()) return -1;
  const std::string& l = src->lines[src->next++];
  const std::size_t n = std::min(l.size(), std::size_t(capacity - 1));
  l.copy(buf, n);
  buf[n] = '\0';
  return std::int32_t(n);
}

class PluginTest : public ::testing::Test {
 protected:
  // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test. EXPECT_NE only
  // records the failure, so callers still have to check for null before they use the handle, and
  // they also have to close it.
  void* open() {
    void* lib = dlopen(TQ_LAYOUT_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(lib, nullptr) << dlerror();
    return lib;
  }

  static const LWModuleDescriptor* descriptorOf(void* lib) {
    // The descriptor lies inside the library's own memory, so the pointer is dead after dlclose.
    return static_cast<const LWModuleDescriptor*>(dlsym(lib, LW_MODULE_DESCRIPTOR_SYMBOL));
  }

  // Walks the records up to the one whose className is null and gives nullptr when no record has
  // both the class and the name.
  static LWActivateFunc* server(const LWModuleDescriptor& d, const std::string& cls) {
    for (const LWServerRecord* s = d.serverDefs; s->className; ++s)
      if (cls == s->className && std::string(s->name) == "Thunderquill") return s->activate;
    return nullptr;
  }

  // Declared before the host, so the working folder exists first and is removed last.
  tqtest::ScopedWorkDir dir;
  FakeLayoutHost host;
};

TEST_F(PluginTest, DescriptorWordsAndServers) {
  void* lib = open();
  ASSERT_NE(lib, nullptr);
  const LWModuleDescriptor* d = descriptorOf(lib);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->sysSync, 0x04121994u);
  EXPECT_EQ(d->sysVersion, 2u);
  EXPECT_EQ(d->sysMachine, 0x300u);
  EXPECT_NE(d->startup, nullptr);
  EXPECT_NE(d->shutdown, nullptr);
  const LWServerRecord* s = d->serverDefs;
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s[0].className, "ObjReplacementHandler");
  EXPECT_STREQ(s[0].name, "Thunderquill");
  EXPECT_NE(s[0].activate, nullptr);
  EXPECT_STREQ(s[1].className, "ObjReplacementInterface");
  EXPECT_STREQ(s[1].name, "Thunderquill");
  EXPECT_NE(s[1].activate, nullptr);
  EXPECT_EQ(s[2].className, nullptr);
  EXPECT_EQ(s[2].name, nullptr);
  EXPECT_EQ(s[2].activate, nullptr);
  // The handler activation fills the same six callbacks whatever version the host gives.
  void* state = d->startup();
  ASSERT_NE(state, nullptr);
  // Both records start zeroed, so a field that activation leaves alone compares equal in the
  // memcmp below.
  LWObjReplacementHandler first{};
  EXPECT_EQ(s[0].activate(2, &FakeLayoutHost::Global, &first, state), 0);
  for (std::int32_t version : {0, 1, 4, -3, 1000}) {
    LWObjReplacementHandler record{};
    EXPECT_EQ(s[0].activate(version, &FakeLayoutHost::Global, &record, state), 0) << version;
    EXPECT_EQ(std::memcmp(&record, &first, sizeof record), 0) << version;
  }
  EXPECT_NE(first.create, nullptr);
  EXPECT_NE(first.evaluate, nullptr);
  d->shutdown(state);
  // Nothing but the descriptor is visible.
  EXPECT_EQ(dlsym(lib, "TqModuleStartup"), nullptr);
  EXPECT_EQ(dlsym(lib, "TqLayoutHandlerActivate"), nullptr);
  dlclose(lib);
}

TEST_F(PluginTest, StrikeShutdownUnloadAndLoadAgain) {
  // A defaults file asking for curves: the evaluation turns that off for good.
  tqtest::WriteFile("default.tqo", "Thunderquill_Object_File\n1\n0\n1\n0.3\n0\n0\n1\n0\n0\n");
  const LWItemID source = host.addItem(LW_ITEM_OBJECT, "Source", {0, 0, 0});
  const LWItemID target = host.addItem(LW_ITEM_OBJECT, "Target", {0, 3, 0});
  char hex[32];
  std::snprintf(hex, sizeof hex, "  Target 0x%X", target);

  // The second round starts from the defaults file the first one wrote, where the curve line is
  // already 0, and has to end with the same text.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    void* lib = open();
    ASSERT_NE(lib, nullptr);
    const LWModuleDescriptor* d = descriptorOf(lib);
    ASSERT_NE(d, nullptr);
    void* state = d->startup();
    ASSERT_NE(state, nullptr);
    LWObjReplacementHandler record{};
    EXPECT_EQ(server(*d, "ObjReplacementHandler")(2, &FakeLayoutHost::Global, &record, state), 0);
    // The instance must exist before the interface server is activated, because it is passed there
    // as the local data.
    LWInstance instance = record.create(nullptr, source);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(server(*d, "ObjReplacementInterface")(2, &FakeLayoutHost::Global, instance, state),
              0);
    Lines block{{"Version 1", "StrikeMode 0", "Name tquill.lwo", hex, "End"}};
    const LWLoadState load{LW_IO_TEXT, &block, ReadLine};
    EXPECT_EQ(record.load(instance, &load), 0);
    LWObjReplacementAccess access = tqtest::AccessFor(source, 3);
    record.evaluate(instance, &access);
    ASSERT_NE(access.newFilename, nullptr);
    // The file name is a pointer obtained from the module, so it is used before destroy and
    // dlclose.
    const tqtest::LwobObject obj = tqtest::ParseLwob(tqtest::ReadFile(access.newFilename));
    ASSERT_TRUE(obj.valid) << obj.error;
    EXPECT_GT(obj.polygons.size(), 0u);
    record.destroy(instance);
    d->shutdown(state);
    // Line 8 of the defaults file is MakeCurve.
    const std::string tqo = tqtest::ReadFile("default.tqo");
    // Compared with the file written above, only the eighth line has changed, from 1 to 0.
    EXPECT_EQ(tqo, "Thunderquill_Object_File\n1\n0\n1\n0.3\n0\n0\n0\n0\n0\n");
    ASSERT_EQ(dlclose(lib), 0);
    // RTLD_NOLOAD gives a handle only for a library that is still resident, so null shows that the
    // next round really starts from a new load.
    EXPECT_EQ(dlopen(TQ_LAYOUT_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "the library stayed loaded after dlclose";
  }
}

}  // namespace
