// DialogSession: the plain-C dialog session (host/platform_ui.h) over a HeadlessWindow, so a
// host can drive a dialog that runs inside the module. The table stays valid while the
// object lives; no exception leaves any of its functions.
#pragma once

#include <string>

#include "headless/headless_window.h"
#include "platform_ui.h"

namespace tq::ui {

class DialogSession {
 public:
  explicit DialogSession(HeadlessWindow& window);
  DialogSession(const DialogSession&) = delete;
  DialogSession& operator=(const DialogSession&) = delete;

  const TQDialogSession* table() const { return &table_; }
  HeadlessWindow& window() const { return window_; }
  // Keeps a text for the caller until the next call.
  const char* keep(std::string text);

 private:
  HeadlessWindow& window_;
  TQDialogSession table_;
  std::string scratch_;
};

// The kind constant of a control kind.
std::int32_t SessionKind(ControlKind kind);

}  // namespace tq::ui
