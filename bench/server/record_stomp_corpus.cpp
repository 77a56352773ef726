// Records the corpus of bench_stomp_frame: two players play league matches against an
// in-process server on 127.0.0.1 (start, fetch, rows, a hint, the outcome, guessing on after the
// loss) and one plays solo matches, and every frame that crosses the wire in either direction
// is kept as it went. Run it again when the frames change:
//   record_stomp_corpus bench/server/stomp_corpus.txt
#include <iostream>

#include "stomp_corpus.h"
#include "support/https_client.h"
#include "support/match_players.h"

using namespace wordgame::server::testing;

namespace {

void PlayLeagueMatch(Player& a, Player& b, std::size_t rows) {
  a.Start(0);
  b.Start(0);
  a.link->Event("started");
  b.link->Event("started");
  for (Player* p : {&a, &b}) {
    p->link->Send("/topic/match/fetch");
    p->link->Event("provideMatch");
  }
  a.link->Send("/topic/match/hint", R"({"type":0})");
  a.link->Event("hinted");
  for (std::size_t row = 0; row < rows; ++row) {
    for (Player* p : {&a, &b}) {
      p->Submit(kWrongWords[row]);
      p->link->Event("submitted");
    }
    for (Player* p : {&b, &a}) p->link->Event("submitted");  // the rival's row
  }
  a.Submit(kAnswer);
  a.link->Event("victory");
  b.link->Event("defeat");
  b.link->Send("/topic/match/validate", nlohmann::json{{"word", kAnswer}, {"lang", "en"}, {"answer", ""}}.dump());
  b.link->Event("validated");
}

void PlaySolo(Player& p) {
  p.Start(3);
  p.link->Event("started");
  p.link->Send("/topic/match/fetch");
  p.link->Event("provideMatch");
  for (const auto& word : kWrongWords) {
    p.Submit(word);
    p.link->Event("submitted");
  }
  p.link->Event("defeat");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: record_stomp_corpus OUTPUT\n";
    return 2;
  }
  std::vector<std::string> frames;
  TestServer server(MatchServerOptions({{"match.entry.gold", "[0,0,0,0]"}}));
  HttpsClient http(server.port(), server.ca_file());
  auto joined = [&] {
    Player player{http.RegisterGuest(), nullptr};
    player.link = std::make_unique<StompTestClient>(server.port(), server.ca_file(), player.token);
    player.link->RecordInto(&frames);
    player.link->Handshake();
    return player;
  };
  Player a = joined(), b = joined(), solo = joined();
  for (std::size_t match = 0; match < 12; ++match) PlayLeagueMatch(a, b, match % kWrongWords.size());
  for (int match = 0; match < 3; ++match) PlaySolo(solo);
  std::size_t sent = 0;
  for (const auto& frame : frames) sent += frame.rfind("SEND", 0) == 0 || frame.rfind("SUBSCRIBE", 0) == 0 ||
                                           frame.rfind("CONNECT\n", 0) == 0;
  wordgame::bench::WriteCorpus(argv[1], frames);
  std::cout << frames.size() << " frames (" << sent << " from the clients) written to " << argv[1] << "\n";
  return 0;
}
