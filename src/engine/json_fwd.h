#pragma once
// The engine's JSON type by name only, for headers that pass it by reference or declare functions
// returning it; a unit that reads or builds JSON includes engine/json.h.
#include <nlohmann/json_fwd.hpp>

namespace wordgame {
using Json = nlohmann::ordered_json;
}  // namespace wordgame
