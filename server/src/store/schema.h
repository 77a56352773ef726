#pragma once

#include "core/result.h"
#include "store/database.h"

namespace wordgame::server {

// Creates the tables on first start; later starts find them in place.
Status CreateSchema(Database& db);

}  // namespace wordgame::server
