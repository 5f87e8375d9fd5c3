/*
 * Runs a module's servers and answers the calls they make back into the host. An activation first
 * makes this host the active one; the static table entries then forward each call to that host's
 * lookup, edits, panels or messages. Lookups, edit requests and the edits themselves accumulate
 * over runs, so a caller can inspect them afterwards. The active host is a plain global without
 * locking, so activations must not run on several threads at once.
 */
#include "modeler_host.h"

#include <cstring>

#include "guarded.h"

namespace tqhost {
namespace {

// The one active host: the one whose server activation is running, else null.
ModelerHost* activeHost = nullptr;

}  // namespace

// Makes a host the active one for the length of one activation.
class ModelerHost::Activation {
 public:
  // The previous host is remembered rather than assumed null, so if one host's activation starts
  // inside another's, the outer host is active again when the inner one returns.
  explicit Activation(ModelerHost& host) : previous_(activeHost) { activeHost = &host; }
  ~Activation() { activeHost = previous_; }
  Activation(const Activation&) = delete;
  Activation& operator=(const Activation&) = delete;

 private:
  ModelerHost* previous_;
};

// The entries are positional: their order must match the field order of DynaReqFuncs.
const DynaReqFuncs ModelerHost::kDynaFuncs = {
    &DynaCreate, &DynaAddCtl, &DynaCtlType, &DynaValueSet, &DynaValueGet, &DynaPost, &DynaDestroy};

const MessageFuncs ModelerHost::kMessageFuncs = {&MessageInfo, &MessageError, &MessageWarning};

bool ModelerHost::runCommand(const LoadedModule& module, std::string& error) {
  LWActivateFunc* activate = module.findServer(LW_COMMAND_SEQUENCE_CLASS, TQ_SERVER_NAME);
  if (!activate) {
    error = "the module has no " LW_COMMAND_SEQUENCE_CLASS " server named " TQ_SERVER_NAME;
    return false;
  }
  runCommand(activate, module.serverData());
  return true;
}

void ModelerHost::runCommand(LWActivateFunc* activate, void* serverData) {
  // Edits of earlier runs stay in the list, so this marks where the current run's edits begin.
  const std::size_t editsBefore = edits_.size();
  // The structure is refilled for each run, so nothing a module wrote into it carries over, while
  // its address stays the same.
  commandLocal_ = LWModCommand{};
  commandLocal_.argument = "";
  commandLocal_.editBegin = &EditBegin;
  {
    // The inner scope ends the activation before leftover edits are abandoned, so by then the
    // table entries no longer reach this host through it.
    Activation active(*this);
    lastResult_ = activate(1, &Global, &commandLocal_, serverData);
  }
  for (std::size_t i = editsBefore; i < edits_.size(); ++i) edits_[i]->abandon();
}

bool ModelerHost::runLoader(const LoadedModule& module, ObjectImport& import, std::string& error) {
  LWActivateFunc* activate = module.findServer(LW_OBJECT_LOADER_CLASS, TQ_SERVER_NAME);
  if (!activate) {
    error = "the module has no " LW_OBJECT_LOADER_CLASS " server named " TQ_SERVER_NAME;
    return false;
  }
  Activation active(*this);
  // The loader fills the import's own mesh, not mesh_. What it returns is kept here, apart from
  // the result word it writes into the record.
  lastResult_ = activate(1, &Global, import.record(), module.serverData());
  return true;
}

void* ModelerHost::lookup(const char* name, std::int32_t use) {
  // Logged before the name is examined, so null and unknown names show up in the log as well.
  lookups_.emplace_back(name ? name : "", use);
  if (!name) return nullptr;
  // The lookup hands out untyped mutable pointers, hence the cast; the table itself is const and
  // must not be written through it. The use code makes no difference for this service.
  if (!std::strcmp(name, LW_DYNAMIC_REQUEST_NAME)) return const_cast<DynaReqFuncs*>(&kDynaFuncs);
  if (!std::strcmp(name, LW_INFO_MESSAGES_NAME)) {
    // Acquire and release are passed on so that the messages object can follow them. A release
    // gets null, while any other use code gets the table.
    if (use == LW_GLOBAL_ACQUIRE) messages_.acquire();
    if (use == LW_GLOBAL_RELEASE) {
      messages_.release();
      return nullptr;
    }
    return const_cast<MessageFuncs*>(&kMessageFuncs);
  }
  return nullptr;
}

MeshEditOp* ModelerHost::beginEdit(std::int32_t pointBuffer, std::int32_t polygonBuffer,
                                   std::int32_t selectMode) {
  // One edit at a time, as in the host.
  bool granted = editAvailable_;
  // Ended edits remain in the list, so every one is checked: a single open edit is enough to
  // refuse.
  for (const auto& edit : edits_) granted = granted && !edit->open();
  // Recorded whether granted or not, so refused requests can be seen too.
  editBegins_.push_back({pointBuffer, polygonBuffer, selectMode, granted});
  if (!granted) return nullptr;
  // Each edit is held by pointer because the module keeps the address of its table: growth of the
  // vector moves the pointers, not the edits.
  edits_.push_back(std::make_unique<MeshEdit>(mesh_));
  return edits_.back()->table();
}

// The entries below are called by the module through plain C pointers: no exception may
// leave them, and outside an activation there is no host to answer.

void* ModelerHost::Global(const char* name, std::int32_t use) {
  // The first argument of Guarded is the answer when the work throws; it equals the answer given
  // without an active host, so a module cannot tell the two apart.
  return Guarded(nullptr, [&] { return activeHost ? activeHost->lookup(name, use) : nullptr; });
}

MeshEditOp* ModelerHost::EditBegin(std::int32_t pointBuffer, std::int32_t polygonBuffer,
                                   std::int32_t selectMode) {
  return Guarded(nullptr, [&] {
    return activeHost ? activeHost->beginEdit(pointBuffer, polygonBuffer, selectMode) : nullptr;
  });
}

DynaRequestID ModelerHost::DynaCreate(const char* title) {
  return Guarded(nullptr, [&] { return activeHost ? activeHost->panels_.create(title) : nullptr; });
}

std::int32_t ModelerHost::DynaAddCtl(DynaRequestID req, const char* label,
                                     const DyReqControlDesc* desc) {
  // Failure is -1 here, unlike the 0 of the other integer entries.
  return Guarded(
      -1, [&] { return activeHost ? activeHost->panels_.addControl(req, label, desc) : -1; });
}

std::int32_t ModelerHost::DynaCtlType(DynaRequestID req, std::int32_t index) {
  return Guarded(0, [&] { return activeHost ? activeHost->panels_.controlKind(req, index) : 0; });
}

std::int32_t ModelerHost::DynaValueSet(DynaRequestID req, std::int32_t index, const DynaValue* v) {
  return Guarded(0, [&] { return activeHost ? activeHost->panels_.setValue(req, index, v) : 0; });
}

std::int32_t ModelerHost::DynaValueGet(DynaRequestID req, std::int32_t index, DynaValue* v) {
  return Guarded(0, [&] { return activeHost ? activeHost->panels_.getValue(req, index, v) : 0; });
}

std::int32_t ModelerHost::DynaPost(DynaRequestID req) {
  return Guarded(0, [&] { return activeHost ? activeHost->panels_.post(req) : 0; });
}

void ModelerHost::DynaDestroy(DynaRequestID req) {
  Guarded([&] {
    if (activeHost) activeHost->panels_.destroy(req);
  });
}

void ModelerHost::MessageInfo(const char* line1, const char* line2) {
  Guarded([&] {
    if (activeHost) activeHost->messages_.show(MessageKind::Info, line1, line2);
  });
}

void ModelerHost::MessageError(const char* line1, const char* line2) {
  Guarded([&] {
    if (activeHost) activeHost->messages_.show(MessageKind::Error, line1, line2);
  });
}

void ModelerHost::MessageWarning(const char* line1, const char* line2) {
  Guarded([&] {
    if (activeHost) activeHost->messages_.show(MessageKind::Warning, line1, line2);
  });
}

}  // namespace tqhost
