// RequestPanel: one panel of the host's "LWM: Dynamic Request" service. The service is looked
// up (transient use) and the request created by the constructor; the destructor destroys the
// request, so every panel is destroyed exactly once whatever path leaves its scope.
//
// Text lists (choice items, static text lines) hold at most DY_MAX_LIST_ITEMS entries; the
// panel copies the texts and keeps them and their pointer lists until it is destroyed, since
// the host may read them at any time while the panel exists.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

#include "lw_modeler.h"
#include "lw_module.h"

namespace tq {

class RequestPanel {
 public:
  RequestPanel(LWGlobalFunc* global, const char* title);
  ~RequestPanel();
  RequestPanel(const RequestPanel&) = delete;
  RequestPanel& operator=(const RequestPanel&) = delete;

  // False when the host has no request service or could not create the request; nothing
  // else may be called then.
  bool ready() const { return funcs_ != nullptr && request_ != nullptr; }

  // A control whose kind needs no extra data. Returns the host's control index.
  std::int32_t addControl(const char* label, std::int32_t kind);
  // A choice (DY_CHOICE) with its items; items past the tenth are dropped.
  std::int32_t addChoice(const char* label, std::int32_t vertical,
                         std::initializer_list<std::string_view> items);
  // A static text (DY_TEXT) of up to ten lines.
  std::int32_t addText(const char* label, std::initializer_list<std::string_view> lines);

  // Choices and booleans take their value as an integer value (DY_INTEGER); other controls
  // as a value of their own kind.
  void setInteger(std::int32_t index, std::int32_t value);
  void setDouble(std::int32_t index, double value);
  // Copies the control's value into out; out is left alone when the control's kind does not
  // carry a value of that type.
  void getInteger(std::int32_t index, std::int32_t& out);
  void getDouble(std::int32_t index, double& out);

  // True when the user accepted the panel.
  bool post();

 private:
  using TextList = std::array<const char*, DY_MAX_LIST_ITEMS + 1>;
  TextList& keepList(std::initializer_list<std::string_view> texts);

  const DynaReqFuncs* funcs_ = nullptr;
  DynaRequestID request_ = nullptr;
  std::deque<std::string> texts_;  // deques keep the addresses the host was given
  std::deque<TextList> lists_;
};

}  // namespace tq
