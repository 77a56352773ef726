#pragma once
// Fixture of the statistics, daily-word and hard-mode end-to-end tests: the real server on
// loopback, the real client in the main menu with its link subscribed, matches played by typing
// on the board, each match's answer read from the server's store (read-only), and the server's
// REST answers read with the client's own token.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/utf8.h"
#include "local_server.h"
#include "support/control_client.h"
#include "support/https_client.h"
#include "words/curated_answers.h"
#include "words/evaluation.h"

namespace wordgame::testing {

class PlayedMatchTest : public ::testing::Test {
 public:
  using Json = nlohmann::json;
  std::unique_ptr<LocalServer> server;
  std::unique_ptr<ControlClient> client;
  std::string canvas;
  static inline const std::string kSafe = "Canvas_MainMenu/SafeArea/";

  Json ok(const std::string& command) {
    Json reply = client->send(command);
    EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump() << "\n" << client->stderrText();
    return reply;
  }

  // Up to the main menu as a new guest, the link subscribed (a start sent before is lost).
  void toMenu(const std::vector<std::string>& settings = {}) {
    std::string error;
    server = LocalServer::start(settings, &error);
    ASSERT_NE(server, nullptr) << error;
    startClient(server->clientFlags());
  }
  // The client with `flags` (the server to use, a preference folder) up to the main menu.
  void startClient(const std::vector<std::string>& flags) {
    std::vector<std::string> args = {"--headless", "--control", "stdio", "--clock", "manual", "--scene", "Demo"};
    for (const auto& flag : flags) args.push_back(flag);
    ControlClientOptions options;
    options.replyTimeout = std::chrono::milliseconds(60000);
    std::string error;
    client = ControlClient::start(args, options, &error);
    ASSERT_NE(client, nullptr) << error;
    ok("prefs set-int TotPas 1");
    ok("prefs set-int Rate 1");  // no rating prompt over the screens
    ok("load Loading");
    ok("wait scene MainMenu 30 0.05");
    ok("wait value socket SocketHandler.username " + fieldsOf("Gamemanager", "userInfo")["Id"].get<std::string>() +
       " 20 0.05");
    ok("advance 1.2");
  }

  Json fieldsOf(const std::string& path, const std::string& type) {
    Json shot = ok("snapshot " + path + " all")["snapshot"];
    for (const auto& component : shot["components"])
      if (component["type"] == type) return component["fields"];
    ADD_FAILURE() << "no " << type << " on " << path;
    return {};
  }
  std::string text(const std::string& path) { return fieldsOf(path, "Text")["text"].get<std::string>(); }
  bool live(const std::string& path) { return client->send("expect " + path + " live true").value("ok", false); }

  // The server's answer to GET `target`, with the client's token (on the server at `port`, by
  // default the one started).
  Json serverGet(const std::string& target, int port = 0) {
    const std::string token = ok("prefs get-string Token")["value"].get<std::string>();
    server::testing::HttpsClient http(static_cast<unsigned short>(port != 0 ? port : server->port()),
                                      server->caFile().string());
    const auto result = http.Get(target, token);
    EXPECT_EQ(result.status, 200) << target << ": " << result.body;
    return result.Json();
  }

  // The id and answer of the newest match in the server's store (read-only; in WAL mode a reader
  // never blocks the server).
  virtual std::pair<long long, std::string> newestMatchRow() {
    const auto db = server->caFile().parent_path() / "wordgame.db";
    sqlite3* handle = nullptr;
    std::pair<long long, std::string> row{0, {}};
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(handle, "SELECT id, answer FROM matches ORDER BY id DESC LIMIT 1", -1, &statement,
                             nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW) {
        row.first = sqlite3_column_int64(statement, 0);
        row.second = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return row;
  }
  // The answer of the newest match once it is newer than the last one read (the server commits
  // it a moment after "started").
  std::string newestAnswer() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto [id, answer] = newestMatchRow();
      if (id > lastMatchId_) {
        lastMatchId_ = id;
        return answer;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "no new match in the server's store";
    return {};
  }

  // Curated words other than the answer, for rows that miss.
  static std::vector<std::string> missingWords(const std::string& answer, std::size_t count) {
    std::vector<std::string> out;
    for (const auto& word : server::CuratedAnswers())
      if (word != answer && out.size() < count) out.push_back(word);
    return out;
  }
  static std::vector<int> marks(const std::string& guess, const std::string& answer) {
    return server::Evaluate(*utf8::decode(guess), *utf8::decode(answer));
  }

  // A solo match from the menu through `command` (the control protocol's); waits until its board
  // takes keys and returns its answer, or "" when the match did not start.
  std::string startSolo(const std::string& command = "call Canvas_MainMenu MainMenuHandler StartSingle") {
    canvas = "Canvas_Singleplayer";
    ok(command);
    if (!ok("wait scene Singleplayer 20 0.002").value("ok", false)) return {};
    ok("wait reachable " + canvas + "/Keyboard 10 0.002");
    return newestAnswer();
  }
  // Types the word and sends it; waits for the row's verdict on the board.
  void guess(const std::string& word, int rowsAfter) {
    ok("type " + word);
    ok("wait live " + canvas + "/Keyboard/Controls/Submit 5 0.002");
    ok("tap " + canvas + "/Keyboard/Controls/Submit");
    ok("wait value GameHandler GameHandler.rowscount " + std::to_string(rowsAfter) + " 30 0.002");
  }
  // Back to the main menu from a result panel's menu button.
  void leaveFrom(const std::string& panel) {
    ok("wait reachable " + canvas + "/" + panel + "/Card/MenuButton 10 0.02");
    ok("tap " + canvas + "/" + panel + "/Card/MenuButton");
    ok("wait scene MainMenu 20 0.002");
    ok("advance 6 0.05");  // the interstitial advert that leaving asks for runs out
  }

 private:
  long long lastMatchId_ = 0;
};

}  // namespace wordgame::testing
