/*
 * Finds each module's version by running it and reading what it shows: the title of the Layout
 * interface, and a text in the Modeler panel. Both run inside a new scratch folder that is removed
 * afterwards, so the defaults file they use is not the one in the user's current directory. Each
 * result's line holds the version when ok is true and the reason for failure otherwise.
 */
#include "module_versions.h"

#include <filesystem>
#include <memory>
#include <random>

#include "layout_session.h"
#include "modeler_host.h"
#include "modeler_session.h"
#include "working_directory.h"

namespace tqhost {
namespace {

namespace fs = std::filesystem;

// A new, empty folder under the system's temporary folder, or "" with the reason.
std::string ScratchFolder(std::string& error) {
  std::error_code failed;
  const fs::path base = fs::temp_directory_path(failed);
  if (failed) {
    error = "no temporary folder: " + failed.message();
    return "";
  }
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path folder = base / ("thunderquill-" + std::to_string(random()));
    // False without an error means that the folder already exists, so another number is tried; a
    // real error ends the loop. After 16 taken names the message therefore carries no system
    // reason.
    if (fs::create_directory(folder, failed)) return folder.string();
    if (failed) break;
  }
  error = "cannot make a folder in " + base.string() + (failed ? ": " + failed.message() : "");
  return "";
}

ModuleVersion LayoutVersion() {
  ModuleVersion v{kLayoutModuleFile, "", false};
  Scene scene;
  LWItemID object = LW_NULL_ITEM;
  scene.addItem(LW_ITEM_OBJECT, "Version", object);
  scene.find(object)->hasHandler = true;
  // The line doubles as the error text, so a failed start returns its reason with ok still false.
  std::unique_ptr<LayoutSession> session = LayoutSession::Start(LayoutModulePath(), scene, v.line);
  if (!session) return v;
  std::string title;
  // Keeps the first title that is not empty and closes each dialog at once, so no user is needed.
  session->host().setDialogDriver([&title](const TQDialogSession& s) {
    if (title.empty()) title = s.title(s.data);
    s.close(s.data);
  });
  if (!session->openInterface(object, v.line)) return v;
  if (title.empty()) {
    v.line = "showed no interface";
    return v;
  }
  v.line = title;
  v.ok = true;
  return v;
}

ModuleVersion ModelerVersion() {
  ModuleVersion v{kModelerModuleFile, "", false};
  ModelerHost host;
  host.panels().setAnswers({{}, true});
  std::unique_ptr<ModelerSession> session = ModelerSession::Start(ModelerModulePath(), v.line);
  if (!session || !session->runCommand(host, v.line)) return v;
  // The panels belong to the host, so they can still be read once the session has ended.
  session.reset();  // shutdown writes default.tqo in the scratch folder
  // The panel's "Info" text: a notice line, then the version line.
  for (const Panel& panel : host.panels().panels())
    for (const PanelControl& control : panel.controls)
      if (control.label == "Info" && control.items.size() == 2) {
        v.line = control.items[1];
        v.ok = true;
        return v;
      }
  v.line = "showed no version line";
  return v;
}

}  // namespace

std::vector<ModuleVersion> ModuleVersions() {
  std::string error;
  const std::string folder = ScratchFolder(error);
  // Both modules get the same reason, so the caller still receives one entry for each.
  if (folder.empty())
    return {{kLayoutModuleFile, error, false}, {kModelerModuleFile, error, false}};
  std::vector<ModuleVersion> versions;
  {
    ScopedWorkingDirectory scratch(folder);
    if (!scratch.ok()) {
      error = scratch.error();
      versions = {{kLayoutModuleFile, error, false}, {kModelerModuleFile, error, false}};
    } else {
      // A braced list is evaluated left to right, so the Layout session has ended before the
      // Modeler one starts.
      versions = {LayoutVersion(), ModelerVersion()};
    }
  }
  // The block above has already left the folder, which Windows would not remove while it was
  // current. A failed removal does not affect the versions found.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return versions;
}

}  // namespace tqhost
