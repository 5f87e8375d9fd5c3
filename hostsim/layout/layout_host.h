// LayoutHost: the services the replacement Layout host serves a module through its global
// lookup: "LW Item Info" (first, next, name, param), "LW Object Info" (a record the module
// only looks up), "LW Scene Info", "File Request" and the platform UI of host/platform_ui.h.
// Any other name gives null.
//
// The host's function tables carry no context, so the functions behind them ask for the
// active host: the one an ActiveHost scope set up. Every call into a module happens inside
// such a scope; outside one, every service answers as an empty host would (no items, null),
// and so does a service whose work throws (guarded.h): nothing it throws reaches the module.
//
// File requests and message boxes are answered from queues the caller fills: a file request
// with nothing queued is cancelled (or asks the person, see askForFiles); a message box
// takes the next queued button, or OK when none is queued. An OK-only box is always
// answered OK and takes nothing from the queue.
// Every request and box is recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "lw_layout.h"
#include "lw_module.h"
#include "platform_ui.h"
#include "scene.h"

namespace tqhost {

struct FileRequestCall {
  std::string title;
  std::string filter;  // what the name buffer held when the module asked
  std::string path;    // what the path buffer held
  // An answer the module's buffers cannot hold whole, with their length: the request was
  // answered as cancelled, since a cut path would name another file.
  std::string refused;
  std::int32_t bufferLength = 0;
};

struct MessageBoxCall {
  std::string text;
  std::string title;
  std::int32_t buttons = TQ_MB_OK;
};

class LayoutHost {
 public:
  explicit LayoutHost(Scene& scene);
  LayoutHost(const LayoutHost&) = delete;
  LayoutHost& operator=(const LayoutHost&) = delete;

  Scene& scene() { return scene_; }

  // The lookup function handed to activations.
  static LWGlobalFunc* Global();

  // The lookup answers null for this name from now on (a host that lacks the service).
  void hideService(const std::string& name) { hidden_.insert(name); }

  // A file request takes the next answer: the chosen file's full name, "" for cancel.
  void queueFileAnswer(const std::string& fullName) { fileAnswers_.push_back(fullName); }
  // With nothing queued, a file request asks the person at the screen with the platform's
  // own file dialog (native_file_request.h) instead of being cancelled.
  void askForFiles(bool ask) { askForFiles_ = ask; }
  const std::vector<FileRequestCall>& fileRequests() const { return fileRequests_; }

  // A message box with buttons takes the next answer (TQ_ID_OK or TQ_ID_CANCEL).
  void queueMessageAnswer(std::int32_t button) { messageAnswers_.push_back(button); }
  const std::vector<MessageBoxCall>& messageBoxes() const { return messageBoxes_; }

  // Answers queued and not yet taken.
  std::size_t pendingFileAnswers() const { return fileAnswers_.size(); }
  std::size_t pendingMessageAnswers() const { return messageAnswers_.size(); }

  // The platform UI's runDialog hands every modal dialog of the module to this driver (see
  // host/platform_ui.h); without one the service has no runDialog and dialogs end as Cancel.
  // Set it before the activation that runs the dialogs.
  using DialogDriver = std::function<void(const TQDialogSession&)>;
  void setDialogDriver(DialogDriver driver);
  void runDialog(const TQDialogSession& session);

  // For the service functions: the answer to one lookup.
  void* lookup(const char* name);
  std::int32_t fileRequest(const char* title, char* name, char* path, char* fullName,
                           std::int32_t bufLen);
  std::int32_t messageBox(const char* text, const char* title, std::int32_t buttons);

 private:
  Scene& scene_;
  LWSceneInfo sceneInfo_{};
  LWObjectInfo objectInfo_{};
  TQPlatformUI platformUi_{};
  std::set<std::string> hidden_;
  std::deque<std::string> fileAnswers_;
  std::vector<FileRequestCall> fileRequests_;
  std::deque<std::int32_t> messageAnswers_;
  std::vector<MessageBoxCall> messageBoxes_;
  DialogDriver dialogDriver_;
  bool askForFiles_ = false;
};

// Makes a host the active one for its lifetime and restores the previous one after.
class ActiveHost {
 public:
  explicit ActiveHost(LayoutHost& host);
  ~ActiveHost();
  ActiveHost(const ActiveHost&) = delete;
  ActiveHost& operator=(const ActiveHost&) = delete;

  // The active host, or null.
  static LayoutHost* Current();

 private:
  LayoutHost* previous_;
};

}  // namespace tqhost
