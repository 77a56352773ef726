/*
 * Posts and reads announcements through a Database that the store refers to but does not own, so
 * the Database must outlive it.
 */
#pragma once

#include <optional>
#include <string>

#include "common/result.h"
#include "core/clock.h"
#include "store/database.h"

namespace wordgame::server {

struct NewsItem {
  std::int64_t id = 0;
  std::string body;
  std::string link;
};

class NewsStore {
 public:
  explicit NewsStore(Database& db) : db_(db) {}
  Result<NewsItem> Post(const std::string& body, const std::string& link, TimePoint now);
  std::optional<NewsItem> Current();

 private:
  Database& db_;
};

}  // namespace wordgame::server
