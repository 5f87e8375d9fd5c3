// DesignRecipe: what the designer page edits: a bolt object file's record (control points,
// SegLen or level, Twist, Branches, SegmentLimit, MakeCurve, the two seeds) and the Modeler
// command's tube settings, which no file holds. Recipes travel as JSON (docs/design.md);
// the host refuses only what is not a recipe at all (wrong types, reals that are not
// finite, integers beyond 32 bits, more points than a list holds) and passes every other
// value to the module, whose own answer the page shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "bolt_parameters.h"

namespace tqhost {

struct TubeSettings {
  std::int32_t sides = 1;
  double startRadius = 1.0;
  double endRadius = 1.0;
};

struct DesignRecipe {
  tq::BoltParameters bolt;
  TubeSettings tube;
};

// Fills recipe from the JSON object; fields it does not name keep their values. False with
// the field and the reason in error.
bool RecipeFromJson(const nlohmann::json& in, DesignRecipe& recipe, std::string& error);
nlohmann::json RecipeToJson(const DesignRecipe& recipe);

// The recipe as the module reads it back from its bolt object file: reals rounded to six
// significant digits, exactly what a saved recipe gives when loaded.
DesignRecipe AsStored(const DesignRecipe& recipe);

// The target settings file of the recipe's bolt settings: the SegLen, Twist, Branches,
// BoltSeed and BranchSeed lines only, so that loading it into a target changes its bolt and
// keeps its flags, strike radius, probability, surface and strike frames. The lines of kept
// (the file being replaced) that set anything else follow them, so saving over a target's
// settings file changes its bolt and loses nothing else.
std::string TargetSettingsText(const DesignRecipe& recipe, std::string_view kept = {});
// Reads the five bolt settings a target settings file holds into recipe; the rest of the
// recipe stays. Reading stops at the first value that is not a number, as the module's does.
void ReadTargetSettingsText(const std::string& text, DesignRecipe& recipe);

}  // namespace tqhost
