// Runtime settings: JSON values under dotted keys. Defaults live in code; the database holds what
// an admin changed; --set values given at start-up sit on top for that run. A change committed by
// the admin command line is seen on the next Refresh() (the server refreshes every tick).
#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/result.h"
#include "store/database.h"

namespace wordgame::server {

struct SettingDefault {
  const char* key;
  const char* json;
  const char* meaning;
};

const std::vector<SettingDefault>& SettingDefaults();

// Parses `text` and checks it has the JSON kind of the key's default; unknown keys are refused.
Result<nlohmann::json> ValidateSetting(const std::string& key, const std::string& text);

class Settings {
 public:
  explicit Settings(Database& db);
  Result<void> SetOverride(const std::string& key, const std::string& text);
  Result<void> Store(const std::string& key, const std::string& text);
  void Refresh();

  nlohmann::json Get(const std::string& key) const;
  double Number(const std::string& key) const;
  bool Flag(const std::string& key) const;
  // Element `index` of a list setting, 0 when absent or not a number.
  long long ListNumber(const std::string& key, std::size_t index) const;
  std::string Text(const std::string& key) const;

 private:
  Database& db_;
  mutable std::mutex mutex_;
  std::map<std::string, nlohmann::json> stored_;
  std::map<std::string, nlohmann::json> overrides_;
  long long seen_version_ = -1;
  void LoadStored();
};

}  // namespace wordgame::server
