// The server's command line and the admin sub-commands: good and bad calls as tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/admin.h"
#include "app/command_line.h"
#include "store/accounts.h"
#include "support/test_server.h"

namespace wordgame::server {
namespace {

using Args = std::vector<std::string>;

// One call carries a spread of flags and each parsed field is compared with the word that followed
// its flag. The second call gives the data directory alone, which shows which values the parser
// fills in by itself.
TEST(ServerCommandLine, ReadsEveryFlag) {
  // Port 0 counts as in range here, whereas 65536 is refused in RefusesMistakes. The repeated
  // --set adds an entry each time instead of replacing the earlier one.
  auto parsed = ParseCommandLine({"--data-dir", "/d", "--listen", "::1", "--port", "0", "--port-file", "/p",
                                  "--dictionary", "/w.dic", "--threads", "3", "--set", "a.b=1", "--set", "c==2",
                                  "--database", "postgresql://game@127.0.0.1/w"});
  ASSERT_TRUE(parsed) << parsed.error().message;
  const auto& o = parsed->options;
  EXPECT_EQ(parsed->mode, CommandLine::Mode::Serve);
  EXPECT_EQ(o.data_dir, "/d");
  EXPECT_EQ(o.listen, "::1");
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.port_file, "/p");
  EXPECT_EQ(o.dictionary_path, "/w.dic");
  EXPECT_EQ(o.threads, 3);
  EXPECT_EQ(o.database, "postgresql://game@127.0.0.1/w");
  using Override = std::pair<std::string, std::string>;
  // The split is at the first equals sign: "c==2" becomes key "c" and value "=2", so a value may
  // itself hold equals signs. The pairs keep the order of the flags.
  EXPECT_EQ(o.overrides, (std::vector<Override>{{"a.b", "1"}, {"c", "=2"}}));

  auto defaults = ParseCommandLine({"--data-dir", "/d"});
  ASSERT_TRUE(defaults) << defaults.error().message;
  EXPECT_EQ(defaults->options.listen, "127.0.0.1");
  EXPECT_EQ(defaults->options.port, 8443);
  EXPECT_EQ(defaults->options.dictionary_path, kSystemDictionary);
}

TEST(ServerCommandLine, AdminAndHelp) {
  // After "admin" only the database flags are the server's; every other word is the command's.
  auto admin = ParseCommandLine({"admin", "set", "--port", "1", "--data-dir", "/d"});
  ASSERT_TRUE(admin) << admin.error().message;
  EXPECT_EQ(admin->mode, CommandLine::Mode::Admin);
  EXPECT_EQ(admin->options.data_dir, "/d");
  // "--port 1" stays with the command although --port is a server flag, while "--data-dir /d" is
  // taken out even though it comes after the command's own words.
  EXPECT_EQ(admin->admin_args, (Args{"set", "--port", "1"}));

  // Help needs no data directory, and it ends the reading of the line: in the third call --bogus
  // comes after --help and is not reported. After "admin", -h is still the server's and does not
  // reach the command.
  for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"--data-dir", "/d", "--help", "--bogus"}, Args{"admin", "-h"}}) {
    auto parsed = ParseCommandLine(args);
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(parsed->mode, CommandLine::Mode::Help) << args.back();
  }
  // A flag's value is never read as a flag.
  auto dir = ParseCommandLine({"--data-dir", "--help"});
  ASSERT_TRUE(dir) << dir.error().message;
  EXPECT_EQ(dir->options.data_dir, "--help");

  // Whole lines are matched, with their column spacing and newline, so realigning or rewording the
  // help breaks these two checks.
  auto help = HelpText();
  EXPECT_NE(help.find("  --threads N        I/O threads (default: one per core taskset leaves)\n"), std::string::npos) << help;
  EXPECT_NE(help.find("  grant-gold ACCOUNT AMOUNT  add gold to an account\n"), std::string::npos) << help;
}

TEST(ServerCommandLine, RefusesMistakes) {
  struct Case {
    Args args;
    const char* error;
  };
  // The limits sit at their edges: 65536 is one past the highest port, and zero threads is one too
  // few. "8x" shows that a number must fill the whole word, and "--data-dir=/d" that a flag and
  // its value are separate words. In "admin --data-dir /d" the flag and its value are taken out
  // first, which leaves no command.
  const Case cases[] = {
      {{}, "--data-dir is required"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--data-dir=/d"}, "unknown argument --data-dir=/d"},
      {{"--data-dir", "/d", "--bogus"}, "unknown argument --bogus"},
      {{"--data-dir", "/d", "stray"}, "unknown argument stray"},
      {{"--data-dir", "/d", "--port", "65536"}, "--port: not a number in range: 65536"},
      {{"--data-dir", "/d", "--port", "8x"}, "--port: not a number in range: 8x"},
      {{"--data-dir", "/d", "--threads", "0"}, "--threads: not a number in range: 0"},
      {{"--data-dir", "/d", "--set", "=1"}, "--set needs KEY=VALUE"},
      {{"--data-dir", "/d", "--set", "key"}, "--set needs KEY=VALUE"},
      {{"--data-dir", "/d", "--database", "/tmp/x.db"}, "--database needs a postgresql:// address"},
      {{"--data-dir", "/d", "--listen"}, "--listen needs a value"},
      {{"admin", "--data-dir", "/d"}, "admin needs a command"},
      {{"admin", "settings"}, "--data-dir is required"},
      {{"--data-dir", "/d", "--log-format", "xml"}, "--log-format is plain or json"},
      {{"--data-dir", "/d", "--admin-listen", "9464"}, "--admin-listen needs HOST:PORT, e.g. 127.0.0.1:9464"},
      {{"--data-dir", "/d", "--admin-listen", "localhost:9464"}, "--admin-listen: bad address localhost"},
      {{"--data-dir", "/d", "--admin-listen", "127.0.0.1:70000"}, "--admin-listen: bad port in 127.0.0.1:70000"},
      {{"--data-dir", "/d", "--config", "/nonexistent/server.conf"}, "cannot read /nonexistent/server.conf"},
  };
  for (const auto& c : cases) {
    auto parsed = ParseCommandLine(c.args);
    // The assertion ends the test when a bad line is accepted, because the next check reads
    // error(), which only a refused parse has.
    ASSERT_FALSE(parsed) << c.error;
    EXPECT_EQ(parsed.error().message, c.error);
  }
}

// The packaged settings file: the same flags, one a line; flags after --config override it, and
// the admin command reads the same file for its data directory.
TEST(ServerCommandLine, ReadsFlagsFromASettingsFile) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // directory.
  auto dir = std::filesystem::temp_directory_path() / ("wordgame-config-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto good = (dir / "server.conf").string();
  {
    // The stream lives in its own block so that it is flushed and closed before the parser opens
    // the file.
    std::ofstream out(good);
    // The text mixes the forms the reader must accept: a comment, an empty line, spaces around a
    // line, a flag without its dashes and an IPv6 address in brackets.
    out << "# the node\n\n  --data-dir /var/lib/w  \nport 9443\n--admin-listen [::1]:9464\n--log-format json\n"
        << "--set bot.wait.seconds=3\n";
  }
  auto parsed = ParseCommandLine({"--config", good, "--port", "8443"});
  ASSERT_TRUE(parsed) << parsed.error().message;
  EXPECT_EQ(parsed->options.data_dir, "/var/lib/w");
  EXPECT_EQ(parsed->options.port, 8443) << "the later flag wins";
  EXPECT_EQ(parsed->options.admin_listen, "[::1]:9464");
  EXPECT_EQ(parsed->options.log_format, LogFormat::Json);
  ASSERT_EQ(parsed->options.overrides.size(), 1u);
  auto admin = ParseCommandLine({"admin", "--config", good, "settings"});
  ASSERT_TRUE(admin) << admin.error().message;
  EXPECT_EQ(admin->options.data_dir, "/var/lib/w");
  // The file's other lines, such as the port and the log format, must not leak into the command's
  // words.
  EXPECT_EQ(admin->admin_args, (Args{"settings"}));

  struct Case {
    const char* line;
    std::string error;
  };
  const Case bad[] = {
      {"--bogus 1", ":1: unknown flag --bogus"},
      {"--data-dir /d\n--port", ":2: --port needs a value"},
      {"--port 99999", ":1: --port: not a number in range: 99999"},
      {"--config other.conf", ":1: unknown flag --config"},
  };
  for (const auto& c : bad) {
    const auto path = (dir / "bad.conf").string();
    // The unnamed stream is destroyed at the end of this statement, which writes the file out
    // before it is parsed. Opening it again empties it of the previous case's text.
    std::ofstream(path) << c.line << "\n";
    auto refused = ParseCommandLine({"--config", path});
    ASSERT_FALSE(refused) << c.line;
    EXPECT_EQ(refused.error().message, path + c.error);
  }
  std::filesystem::remove_all(dir);
}

TEST(AdminCommands, AnswerEachCallWithItsUsageOrItsResult) {
  testing::TestServer server;
  // The test opens the running server's database by the same directory and address that RunAdmin
  // gets, so an account created here is one the commands can find.
  auto db = Database::Open(DatabaseTarget(server.data_dir(), server.database()));
  ASSERT_TRUE(db) << db.error().message;
  // The starting 500 gold is part of a later expectation: the two malformed grants change nothing,
  // then 25 is added and the output says 525.
  auto account = AccountStore(*db.value()).Create(AccountKind::Guest, "", 500, TimePoint{});
  ASSERT_TRUE(account) << account.error().message;
  const std::string id = std::to_string(account->id);

  struct Case {
    Args args;
    // 2 marks a call of the wrong shape: an unknown command, a wrong number of words or an amount
    // that is no number. 1 marks a well-formed call that was refused, such as one for a missing
    // account, and 0 a success.
    int code;
    std::string output;
  };
  // In order: later calls see what earlier ones stored.
  const Case cases[] = {
      {{"frobnicate"}, 2, "unknown admin command frobnicate\n"},
      {{"set", "maintenance"}, 2, "usage: admin --data-dir DIR set KEY VALUE\n"},
      {{"get"}, 2, "usage: admin --data-dir DIR get KEY\n"},
      {{"post-news"}, 2, "usage: admin --data-dir DIR post-news BODY [LINK]\n"},
      {{"post-news", "a", "b", "c"}, 2, "usage: admin --data-dir DIR post-news BODY [LINK]\n"},
      {{"grant-gold", id, "ten"}, 2, "usage: admin --data-dir DIR grant-gold ACCOUNT AMOUNT\n"},
      {{"grant-gold", id}, 2, "usage: admin --data-dir DIR grant-gold ACCOUNT AMOUNT\n"},
      {{"grant-gold", "99999", "5"}, 1, "no account 99999\n"},
      {{"grant-gold", id, "25"}, 0, "account " + id + " now has 525 gold\n"},
      {{"get", "no.such.key"}, 1, "unknown setting no.such.key\n"},
      {{"set", "bot.wait.seconds", "[1]"}, 1, "value of bot.wait.seconds must look like 10\n"},
      {{"set", "bot.wait.seconds", "3"}, 0, "bot.wait.seconds = 3\n"},
      {{"get", "bot.wait.seconds"}, 0, "3\n"},
      {{"post-news", "\xff"}, 1, "news text and link must be UTF-8\n"},
      {{"post-news", "خبر", "\xfe"}, 1, "news text and link must be UTF-8\n"},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(RunAdmin(server.data_dir(), server.database(), c.args, output), c.code) << c.args[0];
    EXPECT_EQ(output, c.output) << c.args[0];
  }
  std::string listing;
  EXPECT_EQ(RunAdmin(server.data_dir(), server.database(), {"settings", "ignored"}, listing), 0);
  // The leading newline ties the key to the start of a line, and the 3 is the value stored by the
  // "set" call in the table, so the listing shows stored settings and not just defaults.
  EXPECT_NE(listing.find("\nbot.wait.seconds = 3    # "), std::string::npos) << listing;
}

}  // namespace
}  // namespace wordgame::server
