// DesignRunner: the designer's Modeler. It keeps zarqi_md.p loaded for its lifetime in a
// scratch folder of its own (so the module's default.tqo is not the user's) and runs each
// recipe through it: the recipe is written as a bolt object file and handed to the
// module's object loader, which builds the lines or curves; when the recipe asks for tubes
// the module's bolt command runs too, on the recipe's control points with its panel
// answered from the recipe. A cancelled second post of the command's panel shows what the
// module made of the values (its clamps), which become notes beside the controls.
//
// Not thread-safe: the module is called from one thread at a time, as a host calls it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "design_recipe.h"
#include "modeler_session.h"

namespace tqhost {

// Points (x, y, z), line segments as point pairs, and triangles.
struct DesignGeometry {
  std::vector<float> positions;
  std::vector<std::uint32_t> segments;
  std::vector<std::uint32_t> triangles;
};

struct DesignResult {
  DesignRecipe stored;       // the recipe as the module read it back from the file
  bool built = false;        // the object loader built the bolt
  std::size_t nodes = 0;     // the bolt's nodes: the points the loader handed over
  std::size_t polygons = 0;  // the loader's polygons (curves count one each)
  DesignGeometry lines;      // what the loader built
  bool tubeRun = false;      // the bolt command ran for tubes
  std::size_t tubePoints = 0;
  std::size_t tubePolygons = 0;
  DesignGeometry tube;                                     // what the command added
  std::vector<std::string> messages;                       // the module's answers
  std::vector<std::pair<std::string, std::string>> notes;  // recipe field, what happened
};

class DesignRunner {
 public:
  // Null with a message when no scratch folder can be made or the module cannot be loaded.
  static std::unique_ptr<DesignRunner> Start(const std::string& modulePath, std::string& error);
  // Shuts the module down in its folder and removes the folder.
  ~DesignRunner();
  DesignRunner(const DesignRunner&) = delete;
  DesignRunner& operator=(const DesignRunner&) = delete;

  DesignResult run(const DesignRecipe& recipe);

 private:
  DesignRunner() = default;
  void runLoader(const DesignRecipe& stored, DesignResult& result);
  void runTubeCommand(const DesignRecipe& stored, DesignResult& result);
  void addCorrections(const DesignRecipe& stored, bool tubes, DesignResult& result);

  std::string folder_;
  std::string recipeFile_;
  std::unique_ptr<ModelerSession> session_;
};

// Whether the module's bolt command would build tubes for these settings.
bool WantsTubes(const DesignRecipe& recipe);

}  // namespace tqhost
