// The admin sub-commands as one table: the name, the usage line (printed on a wrong call and in
// --help) and the handler. The command and its argument count are checked before the database
// is opened.
#include "app/admin.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>

#include "app/server.h"
#include "common/utf8.h"
#include "core/clock.h"
#include "store/accounts.h"
#include "store/news.h"
#include "store/schema.h"
#include "store/settings.h"
#include "words/persian_text.h"

namespace wordgame::server {

namespace {

// Declared early because the two types refer to each other: a command's handler takes the context,
// and the context holds the command.
struct AdminContext;
using Args = std::vector<std::string>;

struct AdminCommand {
  std::string_view name;
  std::string_view arguments;  // the usage line after the name
  std::string_view summary;    // for --help
  std::size_t min_args;        // counting the name
  std::size_t max_args;
  int (*run)(AdminContext& admin, const Args& args);
};

// What a sub-command works with; its answer goes to `output`.
struct AdminContext {
  // Lets a handler print its own usage line when the argument count is right but the content is
  // not.
  const AdminCommand& command;
  Database& db;
  Settings& settings;
  const Clock& clock;
  std::string& output;
};

constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

std::string UsageLine(const AdminCommand& command) {
  std::string line(command.name);
  if (!command.arguments.empty()) line += " " + std::string(command.arguments);
  return line;
}

// Return codes: 2 for a wrong call, 1 from Fail for work that failed, 0 from Done.
int Usage(std::string& output, const AdminCommand& command) {
  output = "usage: admin --data-dir DIR " + UsageLine(command) + "\n";
  return 2;
}

int Fail(AdminContext& admin, const std::string& message) {
  admin.output = message + "\n";
  return 1;
}

int Done(AdminContext& admin, const std::string& message) {
  admin.output = message + "\n";
  return 0;
}

// The whole text must be a decimal number that fits: "12" and "-5" pass, while "", "+5", " 5",
// "12x" and an overflowing value give nullopt.
std::optional<long long> WholeNumber(const std::string& text) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int PostNews(AdminContext& admin, const Args& args) {
  std::string link = args.size() == 3 ? args[2] : "";
  // The decoded text is thrown away; decoding serves only as the UTF-8 check. A missing link is an
  // empty string, which passes.
  if (!utf8::decode(args[1]) || !utf8::decode(link)) return Fail(admin, "news text and link must be UTF-8");
  auto item = NewsStore(admin.db).Post(args[1], link, admin.clock.Now());
  if (!item) return Fail(admin, item.error().message);
  return Done(admin, "news " + std::to_string(item->id) + " posted");
}

int SetSetting(AdminContext& admin, const Args& args) {
  auto stored = admin.settings.Store(args[1], args[2]);
  if (!stored) return Fail(admin, stored.error().message);
  // Prints the value read back from the settings rather than the argument as typed.
  return Done(admin, args[1] + " = " + admin.settings.Get(args[1]).dump());
}

int GetSetting(AdminContext& admin, const Args& args) {
  // The key is tested by validating its own current value, so a rejection here is reported as an
  // unknown key.
  if (!ValidateSetting(args[1], admin.settings.Get(args[1]).dump())) return Fail(admin, "unknown setting " + args[1]);
  return Done(admin, admin.settings.Get(args[1]).dump());
}

int ListSettings(AdminContext& admin, const Args&) {
  // Appends to the output, unlike the other handlers, which replace it; text already in the string
  // would stay in front.
  for (const auto& entry : SettingDefaults())
    admin.output += std::string(entry.key) + " = " + admin.settings.Get(entry.key).dump() + "    # " + entry.meaning + "\n";
  return 0;
}

int GrantGold(AdminContext& admin, const Args& args) {
  auto id = WholeNumber(args[1]), amount = WholeNumber(args[2]);
  if (!id || !amount) return Usage(admin.output, admin.command);
  AccountStore accounts(admin.db);
  // Looked up first so that a missing account gets its own message. The balance in the answer is
  // read again after the grant.
  if (!accounts.Get(*id)) return Fail(admin, "no account " + args[1]);
  if (auto granted = accounts.AddGold(*id, *amount); !granted) return Fail(admin, "cannot grant gold: " + granted.error().message);
  return Done(admin, "account " + args[1] + " now has " + std::to_string(accounts.Get(*id)->gold) + " gold");
}

// The counts include the command name, so "set KEY VALUE" has 3 as both minimum and maximum, and
// the optional link gives post-news 2 to 3.
const AdminCommand kCommands[] = {
    {"post-news", "BODY [LINK]", "publish a news item", 2, 3, PostNews},
    {"set", "KEY VALUE", "change a runtime setting (VALUE is JSON text)", 3, 3, SetSetting},
    {"get", "KEY", "print a setting", 2, 2, GetSetting},
    // Extra words after "settings" have always been ignored.
    {"settings", "", "list every setting with its value and meaning", 1, kAnyCount, ListSettings},
    {"grant-gold", "ACCOUNT AMOUNT", "add gold to an account", 3, 3, GrantGold},
};

}  // namespace

std::string AdminHelp() {
  std::string text;
  for (const auto& command : kCommands) {
    std::string line = "  " + UsageLine(command);
    // Pads to column 29, or two spaces past a longer line. "  grant-gold ACCOUNT AMOUNT" is 27
    // characters and just fits; a longer usage line would push its summary out of the column.
    line.resize(std::max<std::size_t>(line.size() + 2, 29), ' ');
    text += line + std::string(command.summary) + "\n";
  }
  return text;
}

int RunAdmin(const std::string& data_dir, const std::string& database, const std::vector<std::string>& args,
             std::string& output) {
  const AdminCommand* command = nullptr;
  // An empty argument list matches nothing and is reported as an unknown command with no name.
  for (const auto& candidate : kCommands)
    if (!args.empty() && args[0] == candidate.name) command = &candidate;
  if (!command) {
    output = "unknown admin command " + (args.empty() ? std::string() : args[0]) + "\n";
    return 2;
  }
  if (args.size() < command->min_args || args.size() > command->max_args) return Usage(output, *command);

  std::error_code fs_error;
  // The error code overload does not throw. Its result is not examined, so whether the command can
  // go on is decided by opening the database.
  std::filesystem::create_directories(data_dir, fs_error);
  auto db = Database::Open(DatabaseTarget(data_dir, database));
  if (!db) {
    output = db.error().message + "\n";
    return 1;
  }
  // Runs for every command, before Settings and the handlers use the database, so the first
  // command on a new data directory also gets its tables.
  if (auto schema = CreateSchema(*db.value()); !schema) {
    output = schema.error().message + "\n";
    return 1;
  }
  Settings settings(*db.value());
  SystemClock clock;
  // The context holds only references to these locals, so a handler must not keep it after
  // returning.
  AdminContext admin{*command, *db.value(), settings, clock, output};
  return command->run(admin, args);
}

}  // namespace wordgame::server
