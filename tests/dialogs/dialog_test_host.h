// DialogTestHost: a Layout host for driving the dialogs headless: scene items with names,
// the scene's frame range, the file request served from a queue, message boxes recorded by
// the same headless toolkit the dialogs run on, and a private working folder (so
// "default.tgt" and written files stay apart). Making one also gives the module's
// dialog-wide values (clipboard, strikeRandom, folders) a fresh start, as a newly loaded
// module has. One host is current at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bolt_instance.h"
#include "headless/file_request_queue.h"
#include "headless/headless_toolkit.h"
#include "layout_state.h"
#include "lw_layout.h"
#include "platform_ui.h"

namespace tqdialogs {

class DialogTestHost {
 public:
  DialogTestHost();
  ~DialogTestHost();
  DialogTestHost(const DialogTestHost&) = delete;
  DialogTestHost& operator=(const DialogTestHost&) = delete;

  LWItemID addItem(std::int32_t kind, const std::string& name);
  void removeItem(LWItemID id);
  // A new instance of the host's module; with targets for the items, in order.
  std::unique_ptr<tq::BoltInstance> newInstance(const std::vector<LWItemID>& targets = {});
  // Starts the module's values afresh, as a newly loaded module.
  static void FreshModule();

  const std::string& folder() const { return folder_; }

  tq::ui::HeadlessToolkit ui;
  tq::ui::FileRequestQueue files;
  LWSceneInfo scene{};  // frames 1 to 10, step 1
  tq::LayoutState module;
  LWItemInfo itemInfo{};
  TQPlatformUI platform{};

  struct Item {
    LWItemID id;
    std::int32_t kind;
    std::string name;
  };
  std::vector<Item> items;  // in the order added, so by id; read them, add and remove above

 private:
  static void* Global(const char* service, std::int32_t useMode);
  std::string previous_;
  std::string folder_;
  LWItemID nextId_ = 0x2001;
};

// Row of list id whose text is text, or -1.
int Row(const tq::ui::HeadlessWindow& w, int id, const std::string& text);
// The texts of a list's rows.
std::vector<std::string> Rows(const tq::ui::HeadlessWindow& w, int id);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
std::vector<std::string> Lines(const std::string& text);

}  // namespace tqdialogs
