#include "layout_host.h"

#include <cstring>

#include "guarded.h"
#include "native_file_request.h"

namespace tqhost {

namespace {

// The one piece of global state of the host: which host the context-free tables serve.
LayoutHost* gActiveHost = nullptr;

const Scene* ActiveScene() {
  return gActiveHost ? &gActiveHost->scene() : nullptr;
}

// The functions below are the module's C entries into this host: each is Guarded, so nothing
// it throws (a lookup that allocates, a driver that gives up) reaches the module.

LWItemID ItemFirst(int32_t kind, LWItemID /*parent*/) {
  return Guarded(LW_NULL_ITEM, [&] {
    const Scene* scene = ActiveScene();
    const SceneItem* item = scene ? scene->first(kind) : nullptr;
    return item ? item->id : LW_NULL_ITEM;
  });
}

// The step of the walk every evaluation makes over every item: kept to the scene's own step.
LWItemID ItemNext(LWItemID id) {
  return Guarded(LW_NULL_ITEM, [&] {
    if (!gActiveHost) [[unlikely]]
      return LW_NULL_ITEM;
    return gActiveHost->scene().nextId(id);
  });
}

const char* ItemName(LWItemID id) {
  return Guarded(nullptr, [&] {
    const Scene* scene = ActiveScene();
    const SceneItem* item = scene ? scene->find(id) : nullptr;
    return item ? item->name.c_str() : nullptr;
  });
}

void ItemParam(LWItemID id, int32_t code, double time, double out[3]) {
  out[0] = out[1] = out[2] = 0.0;
  Guarded([&] {
    const Scene* scene = ActiveScene();
    const SceneItem* item = scene ? scene->find(id) : nullptr;
    if (!item) return;
    const Pose pose = SampleMotion(item->keys, time * scene->framesPerSecond);
    tq::Vector3 v{0.0, 0.0, 0.0};
    switch (code) {
      case LW_PARAM_WORLD_POSITION:
        v = pose.position;
        break;
      case LW_PARAM_RIGHT:
        v = AxesOf(pose.heading, pose.pitch, pose.bank).right;
        break;
      case LW_PARAM_UP:
        v = AxesOf(pose.heading, pose.pitch, pose.bank).up;
        break;
      case LW_PARAM_FORWARD:
        v = AxesOf(pose.heading, pose.pitch, pose.bank).forward;
        break;
      default:
        return;
    }
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
  });
}

// One table serves every host, since its functions look up the active one at each call. The null
// entries are services this host does not offer.
LWItemInfo gItemInfo = {ItemFirst, ItemNext, nullptr, nullptr,  nullptr,
                        nullptr,   nullptr,  nullptr, ItemName, ItemParam};

void* HostGlobal(const char* name, int32_t /*useMode*/) {
  return Guarded(nullptr,
                 [&] { return gActiveHost && name ? gActiveHost->lookup(name) : nullptr; });
}

int32_t HostFileRequest(const char* title, char* name, char* path, char* fullName, int32_t bufLen) {
  return Guarded(0, [&] {
    return gActiveHost ? gActiveHost->fileRequest(title, name, path, fullName, bufLen) : 0;
  });
}

int32_t HostMessageBox(void* data, const char* text, const char* title, int32_t buttons) {
  return Guarded(TQ_ID_OK, [&] {
    auto* host = static_cast<LayoutHost*>(data);
    return host ? host->messageBox(text, title, buttons) : TQ_ID_OK;
  });
}

// A driver that throws stops driving there, and the dialog cancels.
void HostRunDialog(void* data, const TQDialogSession* session) {
  Guarded([&] {
    auto* host = static_cast<LayoutHost*>(data);
    if (host && session) host->runDialog(*session);
  });
}

std::string Text(const char* s) {
  return s ? s : "";
}

// Copies text into a buffer of bufLen bytes with its terminator; false when it does not fit.
bool Fill(char* buffer, std::int32_t bufLen, const std::string& text) {
  // A text as long as the buffer is refused too, because the terminator needs a byte: 256 bytes
  // hold 255 characters.
  if (!buffer || bufLen <= 0 || text.size() >= std::size_t(bufLen)) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

// platformUi_ keeps the address of this host, so the object must stay where it is; copying is
// deleted for that reason too. runDialog stays null until a driver is set.
LayoutHost::LayoutHost(Scene& scene) : scene_(scene) {
  sceneInfo_.name = "Thunderquill scene";
  sceneInfo_.filename = "";
  platformUi_.data = this;
  platformUi_.messageBox = HostMessageBox;
}

LWGlobalFunc* LayoutHost::Global() {
  return HostGlobal;
}

// The records returned are members, so their pointers are good only as long as this host. The name
// must not be null; HostGlobal checks that before it calls.
void* LayoutHost::lookup(const char* name) {
  if (hidden_.count(name)) return nullptr;
  if (!std::strcmp(name, LW_ITEM_INFO_NAME)) return &gItemInfo;
  if (!std::strcmp(name, LW_OBJECT_INFO_NAME)) return &objectInfo_;
  if (!std::strcmp(name, LW_SCENE_INFO_NAME)) {
    // Refreshed at every lookup so the record always shows the scene as it is now.
    sceneInfo_.frameStart = scene_.firstFrame;
    sceneInfo_.frameEnd = scene_.lastFrame;
    sceneInfo_.frameStep = scene_.frameStep;
    sceneInfo_.framesPerSecond = scene_.framesPerSecond;
    return &sceneInfo_;
  }
  if (!std::strcmp(name, LW_FILE_REQUEST_NAME)) return reinterpret_cast<void*>(&HostFileRequest);
  if (!std::strcmp(name, TQ_PLATFORM_UI_NAME)) return &platformUi_;
  return nullptr;
}

std::int32_t LayoutHost::fileRequest(const char* title, char* name, char* path, char* fullName,
                                     std::int32_t bufLen) {
  // Recorded before anything is answered, as a successful answer overwrites the name and path
  // buffers that hold the module's filter and folder.
  fileRequests_.push_back({Text(title), Text(name), Text(path), {}, 0});
  std::string answer;
  // Queued answers go before the person at the screen, and an empty one is used up as a cancel.
  if (!fileAnswers_.empty()) {
    answer = fileAnswers_.front();
    fileAnswers_.pop_front();
  } else if (askForFiles_) {
    answer = AskForFile(Text(title), Text(name), Text(path));
  } else {
    return 0;
  }
  if (answer.empty()) return 0;
  // An answer the buffers cannot hold whole is a cancel: a cut path would name another file.
  if (!Fill(fullName, bufLen, answer)) {
    // The last record is the one added for this request above.
    fileRequests_.back().refused = answer;
    fileRequests_.back().bufferLength = bufLen;
    return 0;
  }
  // Either kind of slash separates: scenes/bolt.lwo gives the folder scenes and the file bolt.lwo.
  // A name without a slash has an empty folder.
  const auto slash = answer.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : answer.substr(0, slash);
  const std::string file = slash == std::string::npos ? answer : answer.substr(slash + 1);
  // Both parts are no longer than the full name, which has just fitted the same length, so only a
  // null buffer can fail here, and that is ignored.
  Fill(path, bufLen, folder);
  Fill(name, bufLen, file);
  return 1;
}

std::int32_t LayoutHost::messageBox(const char* text, const char* title, std::int32_t buttons) {
  messageBoxes_.push_back({Text(text), Text(title), buttons});
  if (buttons == TQ_MB_OK || messageAnswers_.empty()) return TQ_ID_OK;
  const std::int32_t answer = messageAnswers_.front();
  messageAnswers_.pop_front();
  return answer;
}

void LayoutHost::setDialogDriver(DialogDriver driver) {
  dialogDriver_ = std::move(driver);
  // The record changes in place, so a module that already holds its pointer sees the new state. A
  // null entry tells it that no dialogs can be run.
  platformUi_.runDialog = dialogDriver_ ? HostRunDialog : nullptr;
}

void LayoutHost::runDialog(const TQDialogSession& session) {
  if (dialogDriver_) dialogDriver_(session);
}

// Keeping the previous host lets scopes nest, as when one session is used inside another's scope.
// They must end in reverse order, or a host that has gone could be made active again.
ActiveHost::ActiveHost(LayoutHost& host) : previous_(gActiveHost) {
  gActiveHost = &host;
}

ActiveHost::~ActiveHost() {
  gActiveHost = previous_;
}

LayoutHost* ActiveHost::Current() {
  return gActiveHost;
}

}  // namespace tqhost
