#include "design_answer.h"

#include <charconv>

#include <nlohmann/json.hpp>

namespace tqhost {
namespace {

template <typename T>
void AppendArray(std::string& out, const char* key, const std::vector<T>& values) {
  out += '"';
  out += key;
  out += "\":[";
  char text[32];
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    const auto end = std::to_chars(text, text + sizeof text, values[i]).ptr;
    out.append(text, end);
  }
  out += ']';
}

void AppendGeometry(std::string& out, const char* key, const DesignGeometry& g) {
  out += ",\"";
  out += key;
  out += "\":{";
  AppendArray(out, "positions", g.positions);
  out += ',';
  AppendArray(out, "segments", g.segments);
  out += ',';
  AppendArray(out, "triangles", g.triangles);
  out += '}';
}

}  // namespace

std::string BoltAnswerJson(const DesignResult& r, std::uint64_t seq, double milliseconds) {
  nlohmann::json notes = nlohmann::json::object();
  for (const auto& [field, text] : r.notes) notes[field] = text;
  const nlohmann::json head = {{"seq", seq},
                               {"built", r.built},
                               {"recipe", RecipeToJson(r.stored)},
                               {"nodes", r.nodes},
                               {"polygons", r.polygons},
                               {"tubes", r.tubeRun},
                               {"tubePoints", r.tubePoints},
                               {"tubePolygons", r.tubePolygons},
                               {"milliseconds", milliseconds},
                               {"messages", r.messages},
                               {"notes", notes}};
  std::string out = head.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out.pop_back();  // the closing brace: the geometry follows
  out.reserve(out.size() + 16 * (r.lines.positions.size() + r.tube.positions.size()) +
              8 * (r.lines.segments.size() + r.tube.triangles.size()));
  AppendGeometry(out, "lines", r.lines);
  AppendGeometry(out, "tube", r.tube);
  out += '}';
  return out;
}

}  // namespace tqhost
