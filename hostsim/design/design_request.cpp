/*
 * Reads a request body in two passes: a bracket count over the raw text, then the JSON parser.
 */
#include "design_request.h"

namespace tqhost {
namespace {

bool NestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // For example, {"recipe":{"points":[[0,0,0]]}} reaches depth 4.
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

bool ReadRequestBody(std::string_view text, nlohmann::json& out, std::string& error) {
  if (!NestingWithin(text, kMaxRequestDepth)) {
    error = "the body nests deeper than a request does";
    return false;
  }
  // With exceptions off, a syntax error comes back as a discarded value.
  nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    error = "the body is not a JSON object";
    return false;
  }
  out = std::move(body);
  return true;
}

}  // namespace tqhost
