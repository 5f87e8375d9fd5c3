/*
 * Plays the part of Layout so that the dialogs can run headless in tests. The constructor puts the
 * host in one file-wide pointer, and the item and service callbacks, being plain functions with no
 * argument for a host, find their answers through it. The item callbacks use that pointer
 * unchecked, so they work only while a host lives. The destructor gives back the working folder,
 * the file request queue and the pointer.
 */
#include "dialog_test_host.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "headless/platform_toolkit.h"
#include "layout_module.h"
#include "temp_folder.h"

namespace tqdialogs {

namespace {

DialogTestHost* gHost = nullptr;

// Items are kept in the order they were added, which is the order of their ids, so a scene
// of many items is walked at once.
std::vector<DialogTestHost::Item>::const_iterator Find(LWItemID id) {
  const auto& items = gHost->items;
  const auto it = std::lower_bound(
      items.begin(), items.end(), id,
      [](const DialogTestHost::Item& item, LWItemID key) { return item.id < key; });
  // lower_bound stops at the first id not below the key, so a removed id lands on its successor:
  // with 0x2001 and 0x2003 left, 0x2002 finds 0x2003 and must be turned away.
  return it != items.end() && it->id == id ? it : items.end();
}

LWItemID First(std::int32_t kind, LWItemID) {
  for (const auto& item : gHost->items)
    if (item.kind == kind) return item.id;
  return LW_NULL_ITEM;
}

LWItemID Next(LWItemID id) {
  const auto current = Find(id);
  if (current == gHost->items.end()) return LW_NULL_ITEM;
  // The kind comes from the item passed in, so a walk begun by First stays within one kind.
  const auto next =
      std::find_if(current + 1, gHost->items.cend(),
                   [&](const DialogTestHost::Item& item) { return item.kind == current->kind; });
  return next != gHost->items.end() ? next->id : LW_NULL_ITEM;
}

const char* Name(LWItemID id) {
  const auto item = Find(id);
  // The pointer belongs to the item's own string, so it holds only until items are added or
  // removed.
  return item != gHost->items.end() ? item->name.c_str() : nullptr;
}

}  // namespace

DialogTestHost::DialogTestHost() {
  gHost = this;
  previous_ = std::filesystem::current_path().string();
  folder_ = tqtest::MakeTempFolder("tq-dialogs-");
  std::filesystem::current_path(folder_);
  FreshModule();
  scene.frameStart = 1;
  scene.frameEnd = 10;
  scene.frameStep = 1;
  scene.framesPerSecond = 30.0;
  itemInfo.first = First;
  itemInfo.next = Next;
  itemInfo.name = Name;
  platform = tq::ui::PlatformTableOf(ui);
  module.hostGlobal = Global;
  tq::ui::FileRequestQueue::Install(&files);
}

DialogTestHost::~DialogTestHost() {
  tq::ui::FileRequestQueue::Install(nullptr);
  // The folder is left before it is deleted, since some platforms refuse to remove the current
  // one.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  gHost = nullptr;
}

void DialogTestHost::FreshModule() {
  tq::TheLayoutModule() = tq::LayoutModule();
}

void* DialogTestHost::Global(const char* service, std::int32_t) {
  if (!gHost) return nullptr;
  const std::string name = service;
  if (name == LW_ITEM_INFO_NAME) return &gHost->itemInfo;
  if (name == LW_SCENE_INFO_NAME) return &gHost->scene;
  if (name == LW_FILE_REQUEST_NAME)
    return reinterpret_cast<void*>(tq::ui::FileRequestQueue::Function());
  if (name == TQ_PLATFORM_UI_NAME) return &gHost->platform;
  return nullptr;
}

LWItemID DialogTestHost::addItem(std::int32_t kind, const std::string& name) {
  // Ids only grow and are not reused after a removal, which keeps items sorted for the binary
  // search in Find.
  items.push_back({nextId_, kind, name});
  return nextId_++;
}

void DialogTestHost::removeItem(LWItemID id) {
  std::erase_if(items, [id](const Item& item) { return item.id == id; });
}

std::unique_ptr<tq::BoltInstance> DialogTestHost::newInstance(
    const std::vector<LWItemID>& targets) {
  auto instance = tq::CreateInstance(&module);
  // Pushed from last to first, so that the instance's list ends up in the order of targets.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    tq::PushTarget(*instance, tq::NewTargetEntry(*it));
  return instance;
}

int Row(const tq::ui::HeadlessWindow& w, int id, const std::string& text) {
  return w.findRow(id, text);
}

std::vector<std::string> Rows(const tq::ui::HeadlessWindow& w, int id) {
  std::vector<std::string> out;
  for (int r = 0; r < w.rowCount(id); ++r) out.push_back(w.rowText(id, r));
  return out;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);  // text mode: the platform's line ends read as \n
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  std::string line;
  while (std::getline(s, line)) out.push_back(line);
  return out;
}

}  // namespace tqdialogs
