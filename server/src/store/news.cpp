/*
 * Adds each announcement to the news table as a new row, so the row with the highest id is the
 * current one.
 */
#include "store/news.h"

#include "core/time_text.h"

namespace wordgame::server {

Result<NewsItem> NewsStore::Post(const std::string& body, const std::string& link, TimePoint now) {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "INSERT INTO news(body, link, created) VALUES (?1, ?2, ?3)");
  if (!stmt.Bind(1, body).Bind(2, link).Bind(3, UnixMillis(now)).Run()) return Error{db_.LastError()};
  // The id is read while the lock is still held, before another insert can replace it.
  return NewsItem{db_.LastInsertId(), body, link};
}

std::optional<NewsItem> NewsStore::Current() {
  auto lock = db_.Lock();
  auto stmt = db_.Prepare(lock, "SELECT id, body, link FROM news ORDER BY id DESC LIMIT 1");
  if (!stmt.Step()) return std::nullopt;
  return NewsItem{stmt.Int(0), stmt.Text(1), stmt.Text(2)};
}

}  // namespace wordgame::server
