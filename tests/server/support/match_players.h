// Two registered players with realtime connections, on a server whose every match has the
// answer "پرنده" and whose word list is small and known.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/https_client.h"
#include "support/stomp_test_client.h"
#include "support/test_server.h"

namespace wordgame::server::testing {

inline const std::string kAnswer = "پرنده";
// Valid guesses that are not the answer, with their marks against it.
inline const std::vector<std::string> kWrongWords = {"ستاره", "آسمان", "مدرسه", "پنجره", "شیرین",
                                                     "کبوتر", "گنجشک", "صندلی", "انگور", "خربزه"};

// Writes kWrongWords as a word list for a server process (--dictionary) into DIR; its path.
inline std::string WriteWordList(const std::filesystem::path& dir) {
  std::string path = (dir / "words.dic").string();
  std::ofstream out(path);
  out << kWrongWords.size() << "\n";
  for (const auto& w : kWrongWords) out << w << "\n";
  return path;
}

inline TestServerOptions MatchServerOptions(std::vector<std::pair<std::string, std::string>> settings = {}) {
  TestServerOptions options;
  options.settings = {{"bot.wait.seconds", "10"}, {"bot.pace.seconds", "5"}};
  for (auto& s : settings) options.settings.push_back(std::move(s));
  options.words = kWrongWords;
  options.answers = {kAnswer};
  return options;
}

struct Player {
  std::string token;
  std::unique_ptr<StompTestClient> link;
  std::string id() const { return link->user_name(); }

  void Reconnect(TestServer& server) {
    link.reset();
    link = std::make_unique<StompTestClient>(server.port(), server.ca_file(), token);
    link->Handshake();
  }
  void Submit(const std::string& word) { link->Send("/topic/match/submit", nlohmann::json{{"word", word}}.dump()); }
  void Start(int league) {
    link->Send("/topic/matcher/start", nlohmann::json{{"matchType", league}, {"lang", "en"}}.dump());
  }
};

inline Player Join(TestServer& server, HttpsClient& http) {
  Player player{http.RegisterGuest(), nullptr};
  player.Reconnect(server);
  return player;
}

}  // namespace wordgame::server::testing
