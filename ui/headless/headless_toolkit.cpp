/*
 * Runs dialogs without a screen: runModal builds a window, initialises the dialog, lets a driver
 * act on it and makes sure it ends. Open windows form a stack, so dialogs started by a driver
 * nest.
 */
#include "headless/headless_toolkit.h"

#include <algorithm>

namespace tq::ui {

int HeadlessToolkit::runModal(Dialog& dialog, Dialog*) {
  HeadlessWindow window(dialog);
  opened_.push_back(dialog.dialogTemplate().resourceId);
  open_.push_back(&window);
  dialog.attachWindow(&window);
  dialog.initDialog();
  window.placeInitialFocus();
  // A dialog that ended in onInit takes no driver from the queue.
  if (window.isOpen()) {
    Driver driver = driver_;
    if (!driver && !drivers_.empty()) {
      // Removed before it runs, so a child dialog opened by it takes the next one.
      driver = std::move(drivers_.front());
      drivers_.pop_front();
    }
    if (driver) driver(window);
  }
  if (window.isOpen()) window.close();
  if (window.isOpen()) window.endDialog(kIdCancel);
  dialog.attachWindow(nullptr);
  open_.pop_back();
  return window.result();
}

int HeadlessToolkit::messageBox(std::string_view text, std::string_view title,
                                MessageButtons buttons, Dialog* owner) {
  int answer = kIdOk;
  if (answerer_) {
    answer = answerer_(text, title, buttons) == kIdCancel ? kIdCancel : kIdOk;
  } else if (buttons == MessageButtons::OkCancel && !answers_.empty()) {
    answer = answers_.front() == kIdCancel ? kIdCancel : kIdOk;
    answers_.pop_front();
  }
  // Overrules an answerer, as an OK-only box cannot be cancelled.
  if (buttons == MessageButtons::Ok) answer = kIdOk;
  messages_.push_back({std::string(text), std::string(title), buttons, answer,
                       owner ? std::string(owner->dialogTemplate().caption) : std::string()});
  return answer;
}

void HeadlessToolkit::bringToTop(Dialog& dialog) {
  for (HeadlessWindow* w : open_)
    if (&w->dialog() == &dialog) w->noteRaised();
}

}  // namespace tq::ui
