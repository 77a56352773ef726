#include "app/admin.h"

#include <charconv>
#include <filesystem>

#include "app/server.h"
#include "common/utf8.h"
#include "core/clock.h"
#include "store/accounts.h"
#include "store/news.h"
#include "store/schema.h"
#include "store/settings.h"
#include "words/persian_text.h"

namespace wordgame::server {

int RunAdmin(const std::string& data_dir, const std::string& database, const std::vector<std::string>& args,
             std::string& output) {
  std::error_code fs_error;
  std::filesystem::create_directories(data_dir, fs_error);
  auto db = Database::Open(DatabaseTarget(data_dir, database));
  if (!db) {
    output = db.error().message + "\n";
    return 1;
  }
  if (auto schema = CreateSchema(*db.value()); !schema) {
    output = schema.error().message + "\n";
    return 1;
  }
  Settings settings(*db.value());
  SystemClock clock;
  const std::string& command = args[0];
  auto usage = [&](const char* text) {
    output = std::string("usage: admin --data-dir DIR ") + text + "\n";
    return 2;
  };
  if (command == "post-news") {
    if (args.size() < 2 || args.size() > 3) return usage("post-news BODY [LINK]");
    if (!utf8::decode(args[1]) || (args.size() == 3 && !utf8::decode(args[2]))) {
      output = "news text and link must be UTF-8\n";
      return 1;
    }
    auto item = NewsStore(*db.value()).Post(args[1], args.size() == 3 ? args[2] : "", clock.Now());
    if (!item) {
      output = item.error().message + "\n";
      return 1;
    }
    output = "news " + std::to_string(item->id) + " posted\n";
    return 0;
  }
  if (command == "set") {
    if (args.size() != 3) return usage("set KEY VALUE");
    auto stored = settings.Store(args[1], args[2]);
    if (!stored) {
      output = stored.error().message + "\n";
      return 1;
    }
    output = args[1] + " = " + settings.Get(args[1]).dump() + "\n";
    return 0;
  }
  if (command == "get") {
    if (args.size() != 2) return usage("get KEY");
    if (!ValidateSetting(args[1], settings.Get(args[1]).dump())) {
      output = "unknown setting " + args[1] + "\n";
      return 1;
    }
    output = settings.Get(args[1]).dump() + "\n";
    return 0;
  }
  if (command == "settings") {
    for (const auto& entry : SettingDefaults())
      output += std::string(entry.key) + " = " + settings.Get(entry.key).dump() + "    # " + entry.meaning + "\n";
    return 0;
  }
  if (command == "grant-gold") {
    if (args.size() != 3) return usage("grant-gold ACCOUNT AMOUNT");
    long long id = 0, amount = 0;
    auto [p1, e1] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), id);
    auto [p2, e2] = std::from_chars(args[2].data(), args[2].data() + args[2].size(), amount);
    if (e1 != std::errc() || e2 != std::errc() || p1 != args[1].data() + args[1].size() ||
        p2 != args[2].data() + args[2].size())
      return usage("grant-gold ACCOUNT AMOUNT");
    AccountStore accounts(*db.value());
    if (!accounts.Get(id)) {
      output = "no account " + args[1] + "\n";
      return 1;
    }
    accounts.AddGold(id, amount);
    output = "account " + args[1] + " now has " + std::to_string(accounts.Get(id)->gold) + " gold\n";
    return 0;
  }
  output = "unknown admin command " + command + "\n";
  return 2;
}

}  // namespace wordgame::server
