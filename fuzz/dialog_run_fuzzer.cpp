// A dialog script performed on the Layout module's own dialogs, as "thunderquill edit" does
// it: the interface activation opens Assign Targets on an instance through the replacement
// host's platform UI, and the script runner (dialog_script_runner.h) answers every dialog,
// file request and message box. Whatever the run's verdict, the instance is then saved
// through the handler record, and the saved block must load into a new instance that has the
// same strike mode, name and targets in the same order and saves the same lines again.
//
// Input: the script; what follows its first zero byte, if any, is the instance's block before
// the run (one line per line). The scene holds the objects Cloud (the carrier), Rod and Ball
// and the light Lamp. Files the script answers with are kept in the run's own folder: a
// folder separator in an answer becomes '_'.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "block_states.h"
#include "bolt_instance.h"
#include "check.h"
#include "dialog_script.h"
#include "dialog_script_runner.h"
#include "handler_activation.h"
#include "interface_activation.h"
#include "layout_host.h"
#include "layout_module.h"
#include "module_state.h"
#include "scene.h"
#include "scratch_folder.h"

namespace {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

struct Session {
  const LWObjReplacementHandler& handler;
  tqhost::LayoutHost& host;
  LWItemID carrier;

  struct Deleter {
    const LWObjReplacementHandler* handler;
    void operator()(void* instance) const { handler->destroy(instance); }
  };
  using Instance = std::unique_ptr<void, Deleter>;

  Instance Create() const {
    Instance instance(handler.create(&host, carrier), Deleter{&handler});
    TQFUZZ_CHECK(instance != nullptr);
    return instance;
  }
  void Load(const Instance& instance, const std::vector<std::string>& lines) const {
    const tqhost::BlockReader reader(lines);
    TQFUZZ_CHECK(handler.load(instance.get(), reader.state()) == 0);
  }
  std::vector<std::string> Save(const Instance& instance) const {
    const tqhost::BlockWriter writer;
    TQFUZZ_CHECK(handler.save(instance.get(), writer.state()) == 0);
    return writer.lines();
  }
};

const tq::BoltInstance& Bolt(const Session::Instance& instance) {
  return *static_cast<const tq::BoltInstance*>(instance.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  tqhost::DialogScript script;
  tqhost::ScriptError parseError;
  if (!tqhost::ParseDialogScript(input.substr(0, split), script, parseError)) return 0;
  for (tqhost::ScriptAction& a : script.actions)
    if (a.verb == tqhost::ScriptVerb::AnswerFile)
      std::replace_if(
          a.text.begin(), a.text.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
  const std::vector<std::string> before = split == std::string_view::npos
                                              ? std::vector<std::string>{}
                                              : SplitLines(input.substr(split + 1));

  const tqfuzz::ScratchInput folder;
  tq::TheLayoutModule() = tq::LayoutModule();  // as when the library is loaded afresh
  tqhost::Scene scene;
  LWItemID cloud = LW_NULL_ITEM, other = LW_NULL_ITEM;
  scene.addItem(LW_ITEM_OBJECT, "Cloud", cloud);
  scene.addItem(LW_ITEM_OBJECT, "Rod", other);
  scene.addItem(LW_ITEM_OBJECT, "Ball", other);
  scene.addItem(LW_ITEM_LIGHT, "Lamp", other);
  scene.lastFrame = 12;
  tqhost::LayoutHost host(scene);
  const tqhost::ActiveHost active(host);
  void* state = TqModuleStartup();
  TQFUZZ_CHECK(state != nullptr);
  LWObjReplacementHandler handler{};
  TQFUZZ_CHECK(TqLayoutHandlerActivate(4, tqhost::LayoutHost::Global(), &handler, state) == 0);
  {
    const Session session{handler, host, cloud};
    const Session::Instance edited = session.Create();
    session.Load(edited, before);

    std::FILE* log = std::tmpfile();
    TQFUZZ_CHECK(log != nullptr);
    tqhost::DialogScriptRunner runner(script, host, log);
    host.setDialogDriver([&runner](const TQDialogSession& s) { runner.drive(s); });
    TQFUZZ_CHECK(TqLayoutInterfaceActivate(4, tqhost::LayoutHost::Global(), edited.get(), state) ==
                 0);
    host.setDialogDriver({});
    const bool done = runner.finish();
    TQFUZZ_CHECK(done != runner.failed());
    TQFUZZ_CHECK(done || (runner.error().line >= 1 && !runner.error().message.empty()));
    std::fclose(log);

    const tq::BoltInstance& bolt = Bolt(edited);
    TQFUZZ_CHECK(std::memchr(bolt.Name, '\0', sizeof bolt.Name) != nullptr);
    for (const tq::TargetPtr& t : bolt.targets)
      TQFUZZ_CHECK(t && std::memchr(t->Surface, '\0', sizeof t->Surface) != nullptr);

    const std::vector<std::string> saved = session.Save(edited);
    TQFUZZ_CHECK(saved.size() >= 4 && saved.front() == "Version 1" && saved.back() == "End");
    const Session::Instance reloaded = session.Create();
    session.Load(reloaded, saved);
    const tq::BoltInstance& again = Bolt(reloaded);
    TQFUZZ_CHECK(again.StrikeMode == bolt.StrikeMode);
    TQFUZZ_CHECK(std::strcmp(again.Name, bolt.Name) == 0);
    TQFUZZ_CHECK(again.targets.size() == bolt.targets.size());
    for (std::size_t i = 0; i < bolt.targets.size(); ++i)
      TQFUZZ_CHECK(again.targets[i]->item == bolt.targets[i]->item);
    TQFUZZ_CHECK(session.Save(reloaded) == saved);
  }
  TqModuleShutdown(state);
  return 0;
}
