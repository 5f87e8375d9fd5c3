/*
 * Wraps the host's request functions so that a panel is built, filled, posted and read through
 * control indices. The add methods return an index, which the set and get methods take back; each
 * of these asks the host for the control's kind to pick the value's type.
 */
#include "request_panel.h"

namespace tq {

namespace {

// Kinds whose value getInteger takes from the intv member of the value union.
bool carriesInteger(std::int32_t kind) {
  return kind == DY_INTEGER || kind == DY_BOOLEAN || kind == DY_CHOICE || kind == DY_FONT ||
         kind == DY_LAYERS;
}

bool carriesDouble(std::int32_t kind) {
  return kind == DY_FLOAT || kind == DY_DISTANCE;
}

}  // namespace

RequestPanel::RequestPanel(LWGlobalFunc* global, const char* title) {
  // Without a lookup function both pointers stay null, which ready reports as false.
  if (!global) return;
  funcs_ = static_cast<const DynaReqFuncs*>(global(LW_DYNAMIC_REQUEST_NAME, LW_GLOBAL_TRANSIENT));
  if (funcs_) request_ = funcs_->create(title);
}

RequestPanel::~RequestPanel() {
  if (ready()) funcs_->destroy(request_);
}

RequestPanel::TextList& RequestPanel::keepList(std::initializer_list<std::string_view> texts) {
  TextList& list = lists_.emplace_back();
  // The array has one entry more than the item limit, so a null always follows the last text, even
  // in a full list.
  list.fill(nullptr);
  std::size_t n = 0;
  for (std::string_view text : texts) {
    if (n == DY_MAX_LIST_ITEMS) break;
    // The pointer stays good because a deque does not move its strings when it grows; a moved
    // short string could take its characters to another address.
    list[n++] = texts_.emplace_back(text).c_str();
  }
  return list;
}

std::int32_t RequestPanel::addControl(const char* label, std::int32_t kind) {
  DyReqControlDesc desc{};
  desc.type = kind;
  return funcs_->addCtl(request_, label, &desc);
}

std::int32_t RequestPanel::addChoice(const char* label, std::int32_t vertical,
                                     std::initializer_list<std::string_view> items) {
  DyReqControlDesc desc{};
  desc.type = DY_CHOICE;
  desc.data.choice.vertical = vertical;
  desc.data.choice.items = keepList(items).data();
  return funcs_->addCtl(request_, label, &desc);
}

std::int32_t RequestPanel::addText(const char* label,
                                   std::initializer_list<std::string_view> lines) {
  DyReqControlDesc desc{};
  desc.type = DY_TEXT;
  desc.data.text.text = keepList(lines).data();
  return funcs_->addCtl(request_, label, &desc);
}

void RequestPanel::setInteger(std::int32_t index, std::int32_t value) {
  const std::int32_t kind = funcs_->ctlType(request_, index);
  DynaValue v{};
  // A boolean set to 1 is therefore sent as a DY_INTEGER holding 1, while a DY_FONT value keeps
  // its own kind.
  v.type = (kind == DY_CHOICE || kind == DY_BOOLEAN) ? DY_INTEGER : kind;
  v.data.intv.value = value;
  v.data.intv.defVal = value;
  funcs_->valueSet(request_, index, &v);
}

void RequestPanel::setDouble(std::int32_t index, double value) {
  DynaValue v{};
  v.type = funcs_->ctlType(request_, index);
  v.data.flt.value = value;
  v.data.flt.defVal = value;
  funcs_->valueSet(request_, index, &v);
}

void RequestPanel::getInteger(std::int32_t index, std::int32_t& out) {
  const std::int32_t kind = funcs_->ctlType(request_, index);
  DynaValue v{};
  v.type = kind;
  funcs_->valueGet(request_, index, &v);
  // For any other kind the integer member would not be the one in use, so the caller's value
  // stays.
  if (carriesInteger(kind)) out = v.data.intv.value;
}

void RequestPanel::getDouble(std::int32_t index, double& out) {
  const std::int32_t kind = funcs_->ctlType(request_, index);
  DynaValue v{};
  v.type = kind;
  funcs_->valueGet(request_, index, &v);
  if (carriesDouble(kind)) out = v.data.flt.value;
}

bool RequestPanel::post() {
  return funcs_->post(request_) != 0;
}

}  // namespace tq
