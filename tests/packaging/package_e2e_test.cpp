// The packages as a machine gets them: their file lists and control data, then both unpacked
// into a throwaway root, the installed server started from its packaged settings file, and the
// installed client, given no --server and no --ca-file, playing a solo match against it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/control_client.h"
#include "support/server_process.h"

namespace wordgame::testing {
namespace {

namespace fs = std::filesystem;

// A command's standard output (the test fails when it does not exit 0).
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  std::array<char, 4096> chunk{};
  std::size_t n;
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), n);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

std::string Deb(const std::string& package) {
  for (const auto& entry : fs::directory_iterator(WORDGAME_PACKAGES_DIR))
    if (entry.path().filename().string().rfind(package + "_", 0) == 0 && entry.path().extension() == ".deb")
      return entry.path().string();
  ADD_FAILURE() << "no " << package << " package in " << WORDGAME_PACKAGES_DIR;
  return {};
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The paths a package holds, without the leading "." ("/usr/bin/wordgame").
std::set<std::string> Contents(const std::string& deb) {
  std::set<std::string> paths;
  std::istringstream listing(Output("dpkg-deb --contents '" + deb + "'"));
  std::string line;
  while (std::getline(listing, line)) {
    auto dot = line.rfind(" ./");
    if (dot == std::string::npos) continue;
    std::string path = line.substr(dot + 2);
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    paths.insert(path);
  }
  return paths;
}

TEST(Packages, HoldTheLayoutTheirUsersExpect) {
  struct Expected {
    std::string package;
    std::vector<std::string> paths;
    std::vector<std::string> roots;  // nothing outside these
    std::string conffiles;
  };
  const Expected packages[] = {
      {"wordgame",
       {"/usr/bin/wordgame", "/usr/share/wordgame/assets/scenes", "/usr/share/wordgame/assets/scenes/Loading.json",
        "/etc/wordgame/client.json", "/usr/share/applications/wordgame.desktop",
        "/usr/share/icons/hicolor/scalable/apps/wordgame.svg"},
       {"/usr/bin", "/usr/share/wordgame", "/usr/share/applications", "/usr/share/icons", "/etc/wordgame"},
       "/etc/wordgame/client.json\n"},
      {"wordgame-server",
       {"/usr/bin/wordgame-server", "/lib/systemd/system/wordgame-server.service", "/etc/wordgame-server/server.conf",
        "/var/lib/wordgame-server"},
       {"/usr/bin", "/usr/share/doc/wordgame-server", "/lib/systemd/system", "/etc/wordgame-server",
        "/var/lib/wordgame-server"},
       "/etc/wordgame-server/server.conf\n"},
  };
  for (const auto& expected : packages) {
    const std::string deb = Deb(expected.package);
    ASSERT_FALSE(deb.empty());
    EXPECT_EQ(Output("dpkg-deb -f '" + deb + "' Package"), expected.package + "\n");
    auto paths = Contents(deb);
    for (const auto& path : expected.paths) EXPECT_TRUE(paths.contains(path)) << expected.package << ": " << path;
    for (const auto& path : paths) {
      bool inside = false;
      for (const auto& root : expected.roots)
        inside = inside || path == root || path.rfind(root + "/", 0) == 0 || root.rfind(path + "/", 0) == 0;
      EXPECT_TRUE(inside) << expected.package << " holds " << path;
    }
    EXPECT_EQ(Output("dpkg-deb -I '" + deb + "' conffiles"), expected.conffiles);
  }
  // The desktop entry registers the link handler itself: no script runs xdg-mime.
  const fs::path root = fs::temp_directory_path() / ("wordgame-pkg-layout-" + std::to_string(::getpid()));
  Output("dpkg-deb -x '" + Deb("wordgame") + "' '" + root.string() + "'");
  Output("dpkg-deb -x '" + Deb("wordgame-server") + "' '" + root.string() + "'");
  const std::string desktop = ReadFile(root / "usr/share/applications/wordgame.desktop");
  EXPECT_NE(desktop.find("\nExec=wordgame %u\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nMimeType=x-scheme-handler/wordgame;\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=wordgame\n"), std::string::npos) << desktop;
  EXPECT_EQ(Output("dpkg-deb -I '" + Deb("wordgame") + "' | grep -c -E '(postinst|preinst)' || true"), "0\n");
  const std::string unit = ReadFile(root / "lib/systemd/system/wordgame-server.service");
  for (const char* line : {"\nUser=wordgame-server\n", "\nStateDirectory=wordgame-server\n",
                           "\nExecStart=/usr/bin/wordgame-server --config /etc/wordgame-server/server.conf\n"})
    EXPECT_NE(unit.find(line), std::string::npos) << line;
  const std::string conf = ReadFile(root / "etc/wordgame-server/server.conf");
  EXPECT_NE(conf.find("\n--data-dir /var/lib/wordgame-server\n"), std::string::npos) << conf;
  const std::string postinst = Output("dpkg-deb -I '" + Deb("wordgame-server") + "' postinst");
  EXPECT_NE(postinst.find("adduser --system --group --home /var/lib/wordgame-server"), std::string::npos) << postinst;
  // The packaged admin command reads the same settings file.
  const std::string help = Output("'" + (root / "usr/bin/wordgame-server").string() + "' --help");
  EXPECT_NE(help.find("wordgame-server admin --config FILE COMMAND"), std::string::npos) << help;
  fs::remove_all(root);
}

// The answer of the newest match in the server's SQLite store (the server writes in WAL mode, so
// a reader never blocks it).
std::pair<long long, std::string> NewestMatch(const fs::path& db) {
  std::pair<long long, std::string> found{0, ""};
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT id, answer FROM matches ORDER BY id DESC LIMIT 1", -1, &statement,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      found = {sqlite3_column_int64(statement, 0), reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))};
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(handle);
  return found;
}

std::string Outcome(const fs::path& db, long long match) {
  std::string outcome;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT outcome FROM match_players WHERE match_id = ?1", -1, &statement,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_int64(statement, 1, match);
      if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
        outcome = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(handle);
  return outcome;
}

class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("wordgame-installed-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    Output("dpkg-deb -x '" + Deb("wordgame") + "' '" + (root_ / "root").string() + "'");
    Output("dpkg-deb -x '" + Deb("wordgame-server") + "' '" + (root_ / "root").string() + "'");
  }
  void TearDown() override {
    client_.reset();
    server_.reset();
    fs::remove_all(root_);
  }
  nlohmann::json ok(const std::string& command) {
    nlohmann::json reply = client_->send(command);
    EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump() << "\n" << client_->stderrText();
    return reply;
  }
  // The unpacked server, started from its packaged settings file; FLAGS after --config override
  // it, as an operator's would.
  void startInstalledServer(const std::vector<std::string>& flags) {
    const fs::path installed = root_ / "root";
    server_ = std::make_unique<server::testing::ServerProcess>(
        (root_ / "data").string(), flags,
        std::vector<std::string>{(installed / "usr/bin/wordgame-server").string(), "--config",
                                 (installed / "etc/wordgame-server/server.conf").string()});
    ASSERT_TRUE(server_->listening()) << server_->Output();
  }
  // Points the installed client's settings file at the running server, as an operator would;
  // returns the settings as they were.
  nlohmann::json pointClientAtServer() {
    const fs::path settings = root_ / "root/etc/wordgame/client.json";
    auto json = nlohmann::json::parse(ReadFile(settings));
    const auto before = json;
    json["server"] = "https://127.0.0.1:" + std::to_string(server_->port()) + "/";
    std::ofstream(settings) << json.dump(2);
    return before;
  }
  // The unpacked client, headless with no --server and no --ca-file, with ENVIRONMENT added.
  void startInstalledClient(std::vector<std::string> environment) {
    ControlClientOptions options;
    options.binary = (root_ / "root/usr/bin/wordgame").string();
    options.replyTimeout = std::chrono::milliseconds(60000);
    options.environment = std::move(environment);
    std::string error;
    client_ = ControlClient::start({"--headless", "--control", "stdio", "--clock", "manual", "--scene", "Demo"},
                                   options, &error);
    ASSERT_NE(client_, nullptr) << error;
  }
  fs::path root_;
  std::unique_ptr<server::testing::ServerProcess> server_;
  std::unique_ptr<ControlClient> client_;
};

TEST_F(InstalledGame, ServerFromItsSettingsFileAndClientWithoutFlagsPlayASoloMatch) {
  // The packaged settings file, with the loopback test port instead of the public one.
  ASSERT_NO_FATAL_FAILURE(startInstalledServer({"--listen", "127.0.0.1", "--admin-listen", "127.0.0.1:0"}));
  // The installed client's settings name the server; the operator points them at this one.
  EXPECT_EQ(pointClientAtServer()["caFile"], "system");
  // No --server and no --ca-file: the settings file and the system's trust store, here moved to
  // the server's CA with OpenSSL's SSL_CERT_FILE (as a machine that trusts it would have it).
  ASSERT_NO_FATAL_FAILURE(startInstalledClient(
      {"SSL_CERT_FILE=" + server_->ca_file(), "SSL_CERT_DIR=" + (root_ / "no-certs").string()}));
  ok("prefs set-int TotPas 1");
  ok("load Loading");
  ok("wait scene MainMenu 30 0.05");
  // The realtime link is subscribed once it knows the player's id.
  std::string id;
  const nlohmann::json manager = ok("snapshot Gamemanager all")["snapshot"];
  for (const auto& component : manager["components"])
    if (component["type"] == "userInfo") id = component["fields"]["Id"].get<std::string>();
  ASSERT_FALSE(id.empty()) << manager.dump();
  ok("wait value socket SocketHandler.username " + id + " 20 0.05");
  ok("call Canvas_MainMenu MainMenuHandler StartSingle");
  ok("wait scene Singleplayer 20 0.002");
  ok("wait reachable Canvas_Singleplayer/Keyboard 10 0.002");
  const fs::path db = root_ / "data/wordgame.db";
  const auto [match, answer] = NewestMatch(db);
  ASSERT_GT(match, 0) << "the server recorded no match";
  ok("type " + answer);
  ok("wait live Canvas_Singleplayer/Keyboard/Controls/Submit 5 0.002");
  ok("tap Canvas_Singleplayer/Keyboard/Controls/Submit");
  ok("wait live Canvas_Singleplayer/UI_ResultWin 30 0.002");
  // The server holds the same outcome.
  EXPECT_EQ(Outcome(db, match), "victory");
}

// Without the server's CA in the system store the installed client does not trust the server:
// it reads the system's store, not the CA file the local server leaves for `./go play`.
TEST_F(InstalledGame, ClientTrustsOnlyTheSystemStore) {
  ASSERT_NO_FATAL_FAILURE(startInstalledServer({"--listen", "127.0.0.1"}));
  pointClientAtServer();
  // The system store is the machine's own bundle, which does not hold this server's CA; the
  // local server's CA where ./go play leaves it is there, and must not be used.
  fs::create_directories(root_ / "xdg/wordgame-server");
  fs::copy_file(server_->ca_file(), root_ / "xdg/wordgame-server/ca.pem");
  ASSERT_NO_FATAL_FAILURE(startInstalledClient({"XDG_DATA_HOME=" + (root_ / "xdg").string()}));
  ok("prefs set-int TotPas 1");
  ok("load Loading");
  ok("wait live Canvas-Loading/Content/UI_Panel_GeneralError 20 0.05");
  // The launch request is answered by curl's refusal within a few game seconds of frames.
  std::string lines;
  for (int step = 0; step < 100 && lines.find("api/launch") == std::string::npos; ++step) {
    ok("advance 0.1");
    lines += ok("log")["lines"].dump();
  }
  EXPECT_NE(lines.find("certificate"), std::string::npos) << lines;
  EXPECT_EQ(ok("scene")["scene"], "Loading") << "the launch request must fail";
}

}  // namespace
}  // namespace wordgame::testing
