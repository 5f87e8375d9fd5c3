// ModelerHost: the replacement LightWave Modeler. It serves a loaded module the Modeler
// services: the global lookup ("LWM: Dynamic Request", "Info Messages"), the command's local
// structure whose editBegin opens a MeshEdit on the host's Mesh, and the object-import
// structure of object loaders; and it activates the module's servers as the host would.
//
// The host's own tables carry no context, so while a server runs this host is the "active
// host" they reach; it is set for the length of one activation only. A mesh edit the module
// leaves open when its activation returns is ended by the host and its additions discarded.
// No exception leaves an entry of its tables (guarded.h): one whose work throws answers as
// outside an activation (null, 0; -1 for a control it could not add).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "info_messages.h"
#include "lw_modeler.h"
#include "mesh_edit.h"
#include "modeler_mesh.h"
#include "module_loader.h"
#include "object_import.h"
#include "request_panels.h"

namespace tqhost {

struct EditBeginCall {
  std::int32_t pointBuffer;
  std::int32_t polygonBuffer;
  std::int32_t selectMode;
  bool granted;
};

class ModelerHost {
 public:
  ModelerHost() = default;
  ModelerHost(const ModelerHost&) = delete;
  ModelerHost& operator=(const ModelerHost&) = delete;

  Mesh& mesh() { return mesh_; }
  const Mesh& mesh() const { return mesh_; }
  RequestPanels& panels() { return panels_; }
  const RequestPanels& panels() const { return panels_; }
  InfoMessages& messages() { return messages_; }
  const InfoMessages& messages() const { return messages_; }
  // false stands for a host that cannot begin a mesh edit: editBegin then returns null.
  void setMeshEditAvailable(bool available) { editAvailable_ = available; }

  // Activates the module's "CommandSequence" server once. False with a message when the
  // module has no such server.
  bool runCommand(const LoadedModule& module, std::string& error);
  // The same with the server's activation function at hand (a module linked into the
  // program, as the fuzzers have it) and the state its startup made.
  void runCommand(LWActivateFunc* activate, void* serverData);
  // Activates the module's "ObjectLoader" server with the import's structure.
  bool runLoader(const LoadedModule& module, ObjectImport& import, std::string& error);

  const std::vector<std::unique_ptr<MeshEdit>>& edits() const { return edits_; }
  const std::vector<EditBeginCall>& editBegins() const { return editBegins_; }
  // Every service lookup: name and use code.
  const std::vector<std::pair<std::string, std::int32_t>>& lookups() const { return lookups_; }
  // What the last activation returned.
  std::int32_t lastActivationResult() const { return lastResult_; }

 private:
  class Activation;

  void* lookup(const char* name, std::int32_t use);
  MeshEditOp* beginEdit(std::int32_t pointBuffer, std::int32_t polygonBuffer,
                        std::int32_t selectMode);

  // The context-free entries of the host's tables.
  static void* Global(const char* name, std::int32_t use);
  static MeshEditOp* EditBegin(std::int32_t pointBuffer, std::int32_t polygonBuffer,
                               std::int32_t selectMode);
  static DynaRequestID DynaCreate(const char* title);
  static std::int32_t DynaAddCtl(DynaRequestID req, const char* label,
                                 const DyReqControlDesc* desc);
  static std::int32_t DynaCtlType(DynaRequestID req, std::int32_t index);
  static std::int32_t DynaValueSet(DynaRequestID req, std::int32_t index, const DynaValue* v);
  static std::int32_t DynaValueGet(DynaRequestID req, std::int32_t index, DynaValue* v);
  static std::int32_t DynaPost(DynaRequestID req);
  static void DynaDestroy(DynaRequestID req);
  static void MessageInfo(const char* line1, const char* line2);
  static void MessageError(const char* line1, const char* line2);
  static void MessageWarning(const char* line1, const char* line2);

  static const DynaReqFuncs kDynaFuncs;
  static const MessageFuncs kMessageFuncs;

  LWModCommand commandLocal_{};  // kept past the activation: the module may hold its address
  Mesh mesh_;
  RequestPanels panels_;
  InfoMessages messages_;
  bool editAvailable_ = true;
  std::vector<std::unique_ptr<MeshEdit>> edits_;
  std::vector<EditBeginCall> editBegins_;
  std::vector<std::pair<std::string, std::int32_t>> lookups_;
  std::int32_t lastResult_ = 0;
};

}  // namespace tqhost
