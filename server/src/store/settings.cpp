/*
 * Answers each setting lookup from three layers: overrides for this run first, then values stored
 * in the database, then the built-in default. Overrides, stored values and rows read back from the
 * table all pass ValidateSetting, so both maps hold only known keys whose JSON kind matches their
 * default. Refresh() compares the database's version number with the last one seen and reloads the
 * stored layer only when it differs. mutex_ guards both maps and that number, and is never held
 * together with the database lock.
 */
#include "store/settings.h"

namespace wordgame::server {

// The json text is both the fallback value and the pattern ValidateSetting checks against, so it
// must parse, and a key missing here cannot be set at all.
const std::vector<SettingDefault>& SettingDefaults() {
  // Per-league lists have four entries: leagues 0, 1, 2 and the solo match (3).
  static const std::vector<SettingDefault> defaults = {
      {"match.prize.winner.grail", "[10,20,40,5]", "score points for the winner, per league"},
      {"match.prize.winner.gold", "[100,250,600,20]", "gold for the winner, per league"},
      {"match.entry.gold", "[50,120,300,0]", "entry fee, taken when the match starts"},
      {"match.duration.seconds", "[300,240,180,300]", "match duration, per league"},
      {"xp.formula.x", "50", "experience to finish level L is y + x*L"},
      {"xp.formula.y", "100", "see xp.formula.x"},
      {"match.hint.cost.gold", "[[10,15,25],[20,30,50],[40,60,100],[5,8,12]]",
       "hint prices per league: wrong letters, included letters, one correct letter"},
      {"leaderboard.user.weekly.prize.gold", "[1000,500,250]", "weekly prizes for ranks 1-3"},
      {"match.prize.winner.xp", "[30,50,80,15]", "experience for the winner, per league"},
      {"bot.wait.seconds", "10", "seconds in the queue before a bot opponent joins"},
      {"bot.pace.seconds", "12", "mean seconds between two bot guesses"},
      {"app.version.minimum", "1", "launch answers 400 below this version code"},
      {"maintenance", "false", "launch reports the server as down for maintenance"},
      {"clearData", "false", "launch tells clients to erase their stored data"},
      {"http.timeout.ms", "5000", "client HTTP time-out sent by launch"},
      {"http.retry.limit", "2", "client HTTP retry limit sent by launch"},
      {"account.start.gold", "500", "gold of a new account"},
      {"products.claim.daily.limit", "10", "claims per package and account in 24 hours"},
      {"leaderboard.size", "50", "rows on a leaderboard"},
      {"auth.deeplink", "\"wordgame://signin\"", "deep link the sign-in page redirects to"},
      {"connections.max", "10000", "open connections at most (kept below the descriptor limit)"},
      {"connections.per.address.max", "1000", "open connections from one peer address at most"},
      {"connections.first.bytes.seconds", "5", "a new connection that sends nothing for this long is closed"},
      {"daily.seed", "1405", "seed of the daily word's draw; every node must have the same"},
  };
  return defaults;
}

namespace {
const SettingDefault* FindDefault(const std::string& key) {
  for (const auto& entry : SettingDefaults())
    if (key == entry.key) return &entry;
  return nullptr;
}
}  // namespace

Result<nlohmann::json> ValidateSetting(const std::string& key, const std::string& text) {
  const SettingDefault* entry = FindDefault(key);
  if (!entry) return Error{"unknown setting " + key};
  auto value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return Error{"value of " + key + " is not JSON: " + text};
  auto expected = nlohmann::json::parse(entry->json);
  // The JSON library has separate types for signed, unsigned and floating numbers, so without the
  // first test 2.5 would be refused for a default of 50. For lists only the outer kind is
  // compared, not length or elements.
  bool same_kind = (expected.is_number() && value.is_number()) || expected.type() == value.type();
  if (!same_kind) return Error{"value of " + key + " must look like " + std::string(entry->json)};
  return value;
}

Settings::Settings(Database& db) : db_(db) { Refresh(); }

Result<void> Settings::SetOverride(const std::string& key, const std::string& text) {
  auto value = ValidateSetting(key, text);
  if (!value) return value.error();
  std::lock_guard lock(mutex_);
  overrides_[key] = value.value();
  return {};
}

Result<void> Settings::Store(const std::string& key, const std::string& text) {
  auto value = ValidateSetting(key, text);
  if (!value) return value.error();
  {
    auto db_lock = db_.Lock();
    auto stmt = db_.Prepare(db_lock,
        "INSERT INTO settings(key, value) VALUES (?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    // A failed write returns before stored_ is touched, so memory keeps matching the table.
    if (!stmt.Bind(1, key).Bind(2, value.value().dump()).Run()) return Error{db_.LastError()};
  }
  std::lock_guard lock(mutex_);
  // Updated here as well, so the next Get() sees the value without waiting for a Refresh().
  stored_[key] = value.value();
  return {};
}

void Settings::LoadStored() {
  std::map<std::string, nlohmann::json> loaded;
  {
    auto db_lock = db_.Lock();
    auto stmt = db_.Prepare(db_lock, "SELECT key, value FROM settings");
    while (stmt.Step()) {
      // A row written by hand that no longer fits its key is skipped, so defaults stay in force.
      auto value = ValidateSetting(stmt.Text(0), stmt.Text(1));
      if (value) loaded[stmt.Text(0)] = value.value();
    }
  }
  std::lock_guard lock(mutex_);
  // The whole map is replaced, so a key whose row has gone from the table falls back to its
  // default; overrides_ is left alone.
  stored_ = std::move(loaded);
}

void Settings::Refresh() {
  long long version = db_.DataVersion();
  {
    std::lock_guard lock(mutex_);
    if (version == seen_version_) return;
    // The lock must end with this block: LoadStored() takes mutex_ itself, and a std::mutex cannot
    // be locked twice by one thread.
    seen_version_ = version;
  }
  LoadStored();
}

nlohmann::json Settings::Get(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
  if (auto it = stored_.find(key); it != stored_.end()) return it->second;
  const SettingDefault* entry = FindDefault(key);
  // An unknown key gives JSON null, which the typed getters below turn into 0, false or an empty
  // string.
  return entry ? nlohmann::json::parse(entry->json) : nlohmann::json();
}

double Settings::Number(const std::string& key) const {
  auto value = Get(key);
  return value.is_number() ? value.get<double>() : 0.0;
}

bool Settings::Flag(const std::string& key) const {
  auto value = Get(key);
  return value.is_boolean() && value.get<bool>();
}

long long Settings::ListNumber(const std::string& key, std::size_t index) const {
  auto value = Get(key);
  // Element 0 of match.hint.cost.gold is itself a list, so this gives 0 for it; nested lists have
  // to be read through Get().
  if (!value.is_array() || index >= value.size() || !value[index].is_number()) return 0;
  return value[index].get<long long>();
}

std::string Settings::Text(const std::string& key) const {
  auto value = Get(key);
  // The quotes inside a default such as auth.deeplink are JSON syntax and are not part of the
  // returned text.
  return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace wordgame::server
