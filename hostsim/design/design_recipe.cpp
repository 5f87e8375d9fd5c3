/*
 * Converts a DesignRecipe between its forms: JSON for the designer page, and the text of a target
 * settings file. The JSON readers share one pattern: a missing key is a success and leaves its
 * field alone, while a bad value fills error and returns false. RecipeFromJson chains them on a
 * copy, so a request changes the recipe as a whole or not at all. The two settings functions deal
 * in five bolt values, each written as a keyword and its number.
 */
#include "design_recipe.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "bolt_file.h"
#include "text_scanner.h"

namespace tqhost {
namespace {

using nlohmann::json;

// out is written only after the value has passed, so a refused number leaves the old one in place.
// Text, null and booleans are refused, since is_number is false for them.
bool ReadReal(const json& in, const char* key, double& out, std::string& error) {
  const auto it = in.find(key);
  if (it == in.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    error = std::string(key) + ": a finite number is wanted";
    return false;
  }
  out = it->get<double>();
  return true;
}

bool ReadInt(const json& in, const char* key, std::int32_t& out, std::string& error) {
  const auto it = in.find(key);
  if (it == in.end()) return true;
  // A float without a fraction counts as whole: 3.0 is read as 3, while 3.5 is refused.
  const bool whole =
      it->is_number_integer() || (it->is_number_float() && std::isfinite(it->get<double>()) &&
                                  std::trunc(it->get<double>()) == it->get<double>());
  // A double holds every 32-bit integer exactly, so the range test is exact. It has to come before
  // the cast, because casting 2147483648.0 to int32 is undefined.
  const double value = whole ? it->get<double>() : 0.0;
  if (!whole || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    error = std::string(key) + ": a whole number within 32 bits is wanted";
    return false;
  }
  out = static_cast<std::int32_t>(value);
  return true;
}

bool ReadPoints(const json& in, tq::PointList& points, std::string& error) {
  const auto it = in.find("points");
  if (it == in.end()) return true;
  if (!it->is_array() || it->size() > std::size_t(tq::PointList::kCapacity)) {
    error = "points: a list of at most 65535 points is wanted";
    return false;
  }
  // Points are collected in a local list, so a bad one late in the array leaves the caller's list
  // as it was. An empty array is accepted and empties that list.
  tq::PointList read;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& p = (*it)[i];
    bool good = p.is_array() && p.size() == 3;
    for (std::size_t k = 0; good && k < 3; ++k)
      good = p[k].is_number() && std::isfinite(p[k].get<double>());
    if (!good) {
      error = "points[" + std::to_string(i) + "]: three finite numbers are wanted";
      return false;
    }
    read.append({p[0].get<double>(), p[1].get<double>(), p[2].get<double>()});
  }
  points = read;
  return true;
}

}  // namespace

bool RecipeFromJson(const json& in, DesignRecipe& recipe, std::string& error) {
  if (!in.is_object()) {
    error = "a recipe is a JSON object";
    return false;
  }
  DesignRecipe r = recipe;
  tq::BoltParameters& b = r.bolt;
  // The && chain stops at the first bad field, so error names that one and no later reader
  // overwrites it.
  bool good = ReadPoints(in, b.controlPoints, error) && ReadReal(in, "SegLen", b.SegLen, error) &&
              ReadReal(in, "Twist", b.Twist, error) && ReadInt(in, "Branches", b.Branches, error) &&
              ReadInt(in, "SegmentLimit", b.SegmentLimit, error) &&
              ReadInt(in, "MakeCurve", b.MakeCurve, error) &&
              ReadInt(in, "BoltSeed", b.BoltSeed, error) &&
              ReadInt(in, "BranchSeed", b.BranchSeed, error);
  if (good && in.contains("tube")) {
    const json& t = in["tube"];
    if (!t.is_object()) {
      error = "tube: an object is wanted";
      return false;
    }
    good = ReadInt(t, "sides", r.tube.sides, error) &&
           ReadReal(t, "startRadius", r.tube.startRadius, error) &&
           ReadReal(t, "endRadius", r.tube.endRadius, error);
    // The readers know just the inner key; the prefix turns "sides: ..." into "tube.sides: ...".
    if (!good) error = "tube." + error;
  }
  if (!good) return false;
  recipe = r;
  return true;
}

// Writes the same keys that RecipeFromJson reads, with a point as an [x, y, z] array, so the
// result can be sent back as it is.
json RecipeToJson(const DesignRecipe& recipe) {
  const tq::BoltParameters& b = recipe.bolt;
  json points = json::array();
  for (int i = 0; i < b.controlPoints.count(); ++i) {
    const tq::Vector3& p = b.controlPoints.get(i);
    points.push_back({p.x, p.y, p.z});
  }
  return {{"points", points},
          {"SegLen", b.SegLen},
          {"Twist", b.Twist},
          {"Branches", b.Branches},
          {"SegmentLimit", b.SegmentLimit},
          {"MakeCurve", b.MakeCurve},
          {"BoltSeed", b.BoltSeed},
          {"BranchSeed", b.BranchSeed},
          {"tube",
           {{"sides", recipe.tube.sides},
            {"startRadius", recipe.tube.startRadius},
            {"endRadius", recipe.tube.endRadius}}}};
}

DesignRecipe AsStored(const DesignRecipe& recipe) {
  DesignRecipe stored = recipe;
  // Writes and reads the file's text in memory. stored starts as a copy because that text holds no
  // tube settings, which come through unrounded.
  tq::ReadBoltFile(tq::WriteBoltFile(recipe.bolt), stored.bolt);
  return stored;
}

std::string TargetSettingsText(const DesignRecipe& recipe, std::string_view kept) {
  const tq::BoltParameters& b = recipe.bolt;
  std::string text = "SegLen " + tq::FormatGeneral6(b.SegLen) + "\nTwist " +
                     tq::FormatGeneral6(b.Twist) + "\nBranches " + std::to_string(b.Branches) +
                     "\nBoltSeed " + std::to_string(b.BoltSeed) + "\nBranchSeed " +
                     std::to_string(b.BranchSeed) + "\n";
  while (!kept.empty()) {
    const std::size_t end = kept.find('\n');
    const std::string_view line = kept.substr(0, end);
    kept = end == std::string_view::npos ? std::string_view() : kept.substr(end + 1);
    // The first word decides whether a kept line is dropped. For "  Twist 0.3" first is 2 and the
    // word is "Twist", so the line goes; a blank line gives an empty word and stays. When nothing
    // follows the word, substr clamps the oversized count.
    const std::size_t first = line.find_first_not_of(" \t\r");
    const std::string_view word =
        first == std::string_view::npos
            ? std::string_view()
            : line.substr(first, line.find_first_of(" \t\r", first) - first);
    if (word == "SegLen" || word == "Twist" || word == "Branches" || word == "BoltSeed" ||
        word == "BranchSeed")
      continue;  // ours replace it
    // Cuts trailing carriage returns. For a line of "\r" alone, npos + 1 wraps to 0 and an empty
    // line is written. A last line without a newline gains one.
    text.append(line.substr(0, line.find_last_not_of('\r') + 1));
    text += '\n';
  }
  return text;
}

void ReadTargetSettingsText(const std::string& text, DesignRecipe& recipe) {
  tq::TextScanner scanner(text);
  tq::BoltParameters& b = recipe.bolt;
  std::string word;
  while (scanner.readWord(word)) {
    // At most one of the two pointers is set. For other words both are null and the loop goes on,
    // so unknown settings and their values are passed over word by word.
    double* real = word == "SegLen" ? &b.SegLen : word == "Twist" ? &b.Twist : nullptr;
    std::int32_t* integer = word == "Branches"     ? &b.Branches
                            : word == "BoltSeed"   ? &b.BoltSeed
                            : word == "BranchSeed" ? &b.BranchSeed
                                                   : nullptr;
    // Values are read into locals first, so a failed read leaves its field unchanged; fields read
    // before it keep their new values.
    double realValue = 0.0;
    std::int32_t intValue = 0;
    if (real && !scanner.readReal(realValue)) return;
    if (integer && !scanner.readInt(intValue)) return;
    if (real) *real = realValue;
    if (integer) *integer = intValue;
  }
}

}  // namespace tqhost
