#pragma once

#include "common/result.h"
#include "store/database.h"

namespace wordgame::server {

// Creates the tables on first start; later starts find them in place.
Result<void> CreateSchema(Database& db);

}  // namespace wordgame::server
