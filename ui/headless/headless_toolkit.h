// HeadlessToolkit: the toolkit without a screen. Each modal run builds a HeadlessWindow,
// initialises the dialog and hands the window to a driver, which performs the user's
// actions; when the driver returns with the dialog still open, the dialog hears the close
// request and, if it still stays, ends as Cancel. Message boxes are answered by an
// answerer. Both are replaceable; by default drivers are taken from a queue (one per run,
// in order; none queued closes the dialog at once) and OK/Cancel boxes take answers from a
// queue (OK when empty) while OK-only boxes are answered OK without taking one. Every
// message box and every raise is recorded. Dialogs run by one toolkit nest like the
// platform's: a driver's action may open a child dialog, whose run takes the next driver.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "headless/headless_window.h"
#include "toolkit.h"

namespace tq::ui {

struct MessageBoxRecord {
  std::string text;
  std::string title;
  MessageButtons buttons;
  int answer;
  std::string owner;  // resource caption of the owning dialog, empty when none
};

class HeadlessToolkit final : public Toolkit {
 public:
  using Driver = std::function<void(HeadlessWindow&)>;
  using Answerer =
      std::function<int(std::string_view text, std::string_view title, MessageButtons buttons)>;

  HeadlessToolkit() = default;

  void queueDriver(Driver driver) { drivers_.push_back(std::move(driver)); }
  // Replaces the queue: every run goes to this driver.
  void setDriver(Driver driver) { driver_ = std::move(driver); }
  void queueAnswer(int answer) { answers_.push_back(answer); }
  void setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

  const std::vector<MessageBoxRecord>& messages() const { return messages_; }
  void clearMessages() { messages_.clear(); }
  // Resource ids of the dialogs run so far, in the order they opened.
  const std::vector<int>& opened() const { return opened_; }
  // The innermost open window, or null.
  HeadlessWindow* topWindow() const { return open_.empty() ? nullptr : open_.back(); }

  int runModal(Dialog& dialog, Dialog* owner) override;
  int messageBox(std::string_view text, std::string_view title, MessageButtons buttons,
                 Dialog* owner) override;
  void bringToTop(Dialog& dialog) override;

 private:
  Driver driver_;
  std::deque<Driver> drivers_;
  Answerer answerer_;
  std::deque<int> answers_;
  std::vector<MessageBoxRecord> messages_;
  std::vector<int> opened_;
  std::vector<HeadlessWindow*> open_;
};

}  // namespace tq::ui
