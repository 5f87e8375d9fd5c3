// The names Windows opens as devices, wherever they stand in a path, and their near misses.
#include "windows_device_names.h"

#include <gtest/gtest.h>

namespace tqhost {
namespace {

TEST(WindowsDeviceNames, AnyPartNamingADeviceIsFoundAndNearMissesAreNot) {
  const struct {
    const char* path;
    bool device;
  } cases[] = {
      {"nul", true},        {"NUL.lwo", true},       {"Con.srf", true},     {"sub/aux.txt", true},
      {"sub\\PRN", true},   {"com1.lwo", true},      {"LPT9", true},        {"com0", true},
      {"conin$", true},     {"CONOUT$.x", true},     {"clock$", true},      {"nul .lwo", true},
      {"nul.tar.gz", true}, {"C:\\work\\con", true}, {"null.lwo", false},   {"console.lwo", false},
      {"com10", false},     {"lpt", false},          {"my nul.lwo", false}, {"nul_1.lwo", false},
      {"", false},          {"cloud.lwo", false},    {"com1x.lwo", false},  {"sub/aux2", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesWindowsDevice(c.path), c.device) << c.path;
}

}  // namespace
}  // namespace tqhost
