// The body of a designer request: a JSON object of at most kMaxRequestDepth levels. The
// JSON parser recurses once per level, so a deeper body is refused before it reaches it.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tqhost {

inline constexpr int kMaxRequestDepth = 8;

// False with the reason when the text is not such an object; out is then untouched.
bool ReadRequestBody(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace tqhost
