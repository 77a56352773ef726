#pragma once
// The one JSON type of the engine: members keep their insertion order, so snapshots and saved
// files read in the order they were written.
#include <nlohmann/json.hpp>

#include "engine/json_fwd.h"
