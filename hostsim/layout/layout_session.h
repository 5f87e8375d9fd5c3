// LayoutSession: the replacement Layout host driving the Layout module the way Layout does.
// Start opens the module (startup), finds its "ObjReplacementHandler" server "Thunderquill",
// activates it with a handler record, then creates one instance per object of the scene that
// carries the handler and gives each its scene block through the load callback. evaluate
// fills the replacement-access record for one object and frame and reads back the file the
// module wants loaded; save asks every instance for its block; the destructor destroys the
// instances, shuts the module down and unloads it.
//
// The module names its files relative to the current directory: the caller enters the
// working directory first (WorkingDirectory) and stays there until the session has ended.
// Every call into the module runs with this session's host active.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "layout_host.h"
#include "lw_layout.h"
#include "module_loader.h"
#include "scene.h"

namespace tqhost {

inline constexpr const char* kLayoutModuleFile = "zarqi_lw.p";

// Where the thunderquill program finds the Layout module (module_folder.h).
std::string LayoutModulePath();

class LayoutSession {
 public:
  // Null with a message when the module cannot be opened, has no handler server, leaves the
  // handler's callbacks unset, or cannot make an instance. The scene must outlive the session.
  static std::unique_ptr<LayoutSession> Start(const std::string& modulePath, Scene& scene,
                                              std::string& error);
  ~LayoutSession();
  LayoutSession(const LayoutSession&) = delete;
  LayoutSession& operator=(const LayoutSession&) = delete;

  LayoutHost& host() { return host_; }

  // The objects that carry the handler, in scene order.
  std::vector<LWItemID> carriers() const;
  // The module's instance for an object, or null.
  LWInstance instance(LWItemID object) const;

  // Evaluates the object at the frame (time frame / fps). The file the module told the host
  // to load, or nothing when it named none (or the object has no instance).
  std::optional<std::string> evaluate(LWItemID object, std::int32_t frame);

  // The block the object's instance saves now (empty for an object without one).
  std::vector<std::string> saveBlock(LWItemID object);
  // Stores every instance's saved block into the scene, ready to be written.
  void saveScene();

  // Activates the "ObjReplacementInterface" server "Thunderquill" for the object's instance,
  // as Layout does when the user opens the object's interface; returns once the module's
  // dialogs have closed. False with a message when the object has no instance or the
  // module no such server.
  bool openInterface(LWItemID object, std::string& error);

  // Loads a block into the object's instance, as a scene load does.
  void loadBlock(LWItemID object, const std::vector<std::string>& lines);

  // Gives an object without the handler a new instance (false when it has one, is not an
  // object, or the module makes none). With source set, the new instance is a copy of the
  // source object's, as when Layout clones an object.
  bool addHandler(LWItemID object, LWItemID source = LW_NULL_ITEM);
  // Deletes an item from the scene, destroying its instance first if it has one.
  bool removeItem(LWItemID item);

 private:
  explicit LayoutSession(Scene& scene) : scene_(scene), host_(scene) {}
  bool createInstance(LWItemID object, std::string& error);

  struct Carrier {
    LWItemID object;
    LWInstance instance;
    std::string lastFile;  // the file of the previous evaluation, for curFilename
    std::int32_t lastFrame;
    bool evaluated;
  };
  Carrier* carrier(LWItemID object);

  Scene& scene_;
  LayoutHost host_;
  std::unique_ptr<LoadedModule> module_;
  LWObjReplacementHandler handler_{};
  std::vector<Carrier> carriers_;
  // Where each object's carrier stands in carriers_: a scene may have thousands.
  std::unordered_map<LWItemID, std::size_t> carrierIndex_;
};

}  // namespace tqhost
