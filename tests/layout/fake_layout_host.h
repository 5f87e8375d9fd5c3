// FakeLayoutHost: the smallest Layout host the module's units need: a table of items with
// positions and axes, the scene info record, a platform UI that records message boxes, and
// the service lookup (whose offers a test can switch off). One host is current at a time,
// since the host's item functions carry no user data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bolt_instance.h"
#include "layout_state.h"
#include "lw_layout.h"
#include "platform_ui.h"
#include "vector3.h"

namespace tqtest {

struct FakeItem {
  LWItemID id;
  std::int32_t kind;
  std::string name;
  tq::Vector3 position;
  tq::Vector3 right{1, 0, 0};
  tq::Vector3 up{0, 1, 0};
  tq::Vector3 forward{0, 0, 1};
};

class FakeLayoutHost {
 public:
  FakeLayoutHost();
  ~FakeLayoutHost();
  FakeLayoutHost(const FakeLayoutHost&) = delete;
  FakeLayoutHost& operator=(const FakeLayoutHost&) = delete;

  LWItemID addItem(std::int32_t kind, const std::string& name, tq::Vector3 position,
                   LWItemID id = LW_NULL_ITEM);
  void removeItem(LWItemID id);
  FakeItem& item(LWItemID id);

  static void* Global(const char* service, std::int32_t useMode);

  tq::LayoutState module;  // hostGlobal is Global
  LWSceneInfo sceneInfo{};
  LWItemInfo itemInfo{};
  TQPlatformUI platformUi{};
  bool offerItemInfo = true;
  bool offerSceneInfo = true;
  bool offerPlatformUi = true;
  std::vector<std::string> messages;  // "title: text" of every box shown
  std::vector<double> queryTimes;     // the time of every parameter query
  std::vector<FakeItem> items;

 private:
  LWItemID nextId_ = 0x1001;
};

// The instance's scene block as the module saves it.
std::vector<std::string> SaveLines(const tq::BoltInstance& instance,
                                   std::int32_t ioMode = LW_IO_TEXT);
// Loads the lines as a host would deliver them: each cut to the capacity asked for, -1 at
// the end. The capacity of the last request is returned.
std::int32_t LoadLines(tq::BoltInstance& instance, const std::vector<std::string>& lines,
                       std::int32_t ioMode = LW_IO_TEXT);

// An access record for frame at fps (time frame / fps).
LWObjReplacementAccess AccessFor(LWItemID object, std::int32_t frame, double fps = 30.0);

}  // namespace tqtest
