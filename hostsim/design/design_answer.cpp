/*
 * Builds the JSON answers for a single bolt and for a whole scene. In both, the JSON library
 * writes the small fields, the closing brace is cut off, and the geometry is appended to the text
 * by hand as base64 before the object is closed again. Commas and braces outside the library's
 * output are therefore this code's own duty.
 */
#include "design_answer.h"

#include <cstdint>
#include <cstring>

#include <nlohmann/json.hpp>

namespace tqhost {
namespace {

// The values' bytes, little-endian, in base64: a page turns them into a typed array at once,
// where formatting and parsing hundreds of thousands of decimal numbers would take longer
// than building the bolt.
template <typename T>
void AppendBase64(std::string& out, const char* key, const std::vector<T>& values) {
  // The copy into a 32-bit word below needs elements of exactly four bytes.
  static_assert(sizeof(T) == 4);
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes(values.size() * 4, '\0');
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint32_t word = 0;
    std::memcpy(&word, &values[i], 4);
    // Shifting takes the low byte first whatever the machine's own byte order: the value 1 becomes
    // 1, 0, 0, 0.
    for (int k = 0; k < 4; ++k) bytes[4 * i + std::size_t(k)] = char((word >> (8 * k)) & 0xFF);
  }
  out += '"';
  out += key;
  out += "\":\"";
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Each byte goes through uint8_t because a signed char above 127 would spread its sign over
    // the upper bits. Bytes 1, 0, 0 make 65536, whose four 6-bit groups 0, 16, 0, 0 are written as
    // AQAA.
    const std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16 |
                            std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 |
                            std::uint8_t(bytes[i + 2]);
    const char quad[4] = {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63],
                          kDigits[n & 63]};
    out.append(quad, 4);
  }
  // One or two bytes remain unless the number of values is a multiple of three. A single value
  // leaves one byte, written as two digits and two equals signs; two values leave two bytes,
  // written as three digits and one sign.
  if (const std::size_t rest = bytes.size() - i) {
    std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    if (rest == 2) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
    out += kDigits[n >> 18];
    out += kDigits[(n >> 12) & 63];
    out += rest == 2 ? kDigits[(n >> 6) & 63] : '=';
    out += '=';
  }
  out += '"';
}

// Starts with a comma, so a member must already stand before it in the open object. The key is
// written unescaped and must need no escaping.
void AppendGeometry(std::string& out, const char* key, const DesignGeometry& g) {
  out += ",\"";
  out += key;
  out += "\":{";
  AppendBase64(out, "positions", g.positions);
  out += ',';
  AppendBase64(out, "segments", g.segments);
  out += ',';
  AppendBase64(out, "triangles", g.triangles);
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
  // Bytes that are not valid UTF-8 are replaced; the default handler would throw and lose the
  // whole answer.
  std::string out = head.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out.pop_back();  // the closing brace: the geometry follows
  const std::size_t values = r.lines.positions.size() + r.lines.segments.size() +
                             r.tube.positions.size() + r.tube.triangles.size();
  // Four bytes take about 5.3 base64 digits, so 6 per value leaves room: 300 values need 1600
  // characters and reserve 1800, plus 200 for keys and punctuation.
  out.reserve(out.size() + 6 * values + 200);
  AppendGeometry(out, "lines", r.lines);
  AppendGeometry(out, "tube", r.tube);
  out += '}';
  return out;
}

std::string SceneAnswerJson(const RenderedScene& scene) {
  const nlohmann::json head = {
      {"scene", scene.name}, {"framesPerSecond", scene.framesPerSecond}, {"notes", scene.notes}};
  std::string out = head.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out.pop_back();
  out += ",\"frames\":[";
  for (std::size_t i = 0; i < scene.frames.size(); ++i) {
    // Every frame but the first is preceded by a comma.
    out += i ? ",{\"frame\":" : "{\"frame\":";
    out += std::to_string(scene.frames[i].frame);
    const SceneFrameGeometry& frame = scene.frames[i];
    AppendGeometry(out, "lines", frame.lines);
    out += ',';
    AppendBase64(out, "colors", frame.colors);
    // Item names go through the library, which escapes quotes and control characters in them.
    nlohmann::json items = nlohmann::json::array();
    for (const SceneItemMark& item : frame.items)
      items.push_back({{"name", item.name},
                       {"position", {item.position[0], item.position[1], item.position[2]}}});
    out += ",\"polygons\":" + std::to_string(frame.polygons) +
           ",\"items\":" + items.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
           '}';
  }
  out += "]}";
  return out;
}

}  // namespace tqhost
