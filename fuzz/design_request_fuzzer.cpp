// A bolt designer request: the body reader, the recipe it names, the file name it names.
// What the reader takes must keep its form: a recipe written as JSON reads back to the same
// JSON, its stored form (six digits, as a bolt file keeps it) is stored again unchanged, and
// its target settings text reads back to the same settings. An accepted file name is plain.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "design_files.h"
#include "design_recipe.h"
#include "design_request.h"
#include "text_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json body;
  std::string error;
  if (!tqhost::ReadRequestBody(text, body, error)) return 0;

  if (body.contains("name") && body["name"].is_string()) {
    const std::string name = body["name"].get<std::string>();
    tqhost::DesignFileKind kind;
    if (tqhost::CheckDesignFileName(name, kind, error))
      TQFUZZ_CHECK(name.find_first_of("/\\:") == std::string::npos &&
                   name.find("..") == std::string::npos && name[0] != '.');
  }

  tqhost::DesignRecipe recipe;
  if (!body.contains("recipe") || !tqhost::RecipeFromJson(body["recipe"], recipe, error)) return 0;
  const nlohmann::json written = tqhost::RecipeToJson(recipe);
  tqhost::DesignRecipe again;
  TQFUZZ_CHECK(tqhost::RecipeFromJson(written, again, error));
  TQFUZZ_CHECK(tqhost::RecipeToJson(again) == written);

  const tqhost::DesignRecipe stored = tqhost::AsStored(recipe);
  TQFUZZ_CHECK(tqhost::RecipeToJson(tqhost::AsStored(stored)) == tqhost::RecipeToJson(stored));

  tqhost::DesignRecipe settings;
  tqhost::ReadTargetSettingsText(tqhost::TargetSettingsText(recipe), settings);
  TQFUZZ_CHECK(tq::FormatGeneral6(settings.bolt.SegLen) == tq::FormatGeneral6(recipe.bolt.SegLen));
  TQFUZZ_CHECK(tq::FormatGeneral6(settings.bolt.Twist) == tq::FormatGeneral6(recipe.bolt.Twist));
  TQFUZZ_CHECK(settings.bolt.Branches == recipe.bolt.Branches);
  TQFUZZ_CHECK(settings.bolt.BoltSeed == recipe.bolt.BoltSeed);
  TQFUZZ_CHECK(settings.bolt.BranchSeed == recipe.bolt.BranchSeed);
  return 0;
}
