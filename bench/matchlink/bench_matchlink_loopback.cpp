// A server event reaching the board, over loopback: the real client (Beast over TLS 1.2) against
// the real wordgame-server process on 127.0.0.1. Each sample is one row: submit sent, the
// server's "submitted" verdict received on the io thread, dispatched on the next frame, the
// board's row coloured. Frames run back to back, as fast as they can. Ten solo matches of ten
// wrong rows; the median and p99 are reported as counters (microseconds).
//
// The server runs as its own process: its Beast build settings differ from the client's, so the
// two must not share a binary.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "support/test_engine.h"
#include "game/board/game_handler.h"
#include "game/common/preference_keys.h"
#include "game/matchlink/socket_handler.h"
#include "game/matchlink/websockt_respose_action.h"
#include "local_server.h"
#include "platform/app_settings.h"
#include "platform/beast_websocket_factory.h"
#include "platform/curl_http_client.h"
#include "platform/json_read.h"

namespace {

// Valid wrong guesses of the server's curated list (none is the answer of every match).
const std::vector<std::string> kGuesses = {"ستاره", "آسمان", "مدرسه", "پنجره", "شیرین",
                                           "کبوتر", "گنجشک", "صندلی", "انگور", "خربزه"};

std::string registerGuest(const wordgame::testing::LocalServer& server) {
  auto http = wordgame::CurlHttpClient::create({server.caFile().string(), [](std::function<void()> task) { task(); }});
  if (!http.ok()) return {};
  std::promise<std::string> token;
  wordgame::HttpRequest request;
  request.method = wordgame::HttpMethod::Post;
  request.url = server.baseUrl() + "api/register";
  http.value()->send(request, [&token](wordgame::HttpResponse answer) {
    auto body = wordgame::parseJson(answer.body);
    auto id = body.ok() ? wordgame::readText(body.value(), "id_token") : wordgame::Result<std::string>(wordgame::fail("no body"));
    token.set_value(id.ok() ? id.value() : std::string());
  });
  return token.get_future().get();
}

void SubmitToBoard(benchmark::State& state) {
  std::string error;
  auto server = wordgame::testing::LocalServer::start({}, &error);
  if (!server) {
    state.SkipWithError(("no server: " + error).c_str());
    return;
  }
  wordgame::TestEngine test;
  wordgame::Engine& engine = test.engine;
  wordgame::AppSettings settings;
  settings.serverBaseUrl = server->baseUrl();
  engine.provide<wordgame::AppSettings>(&settings);
  wordgame::BeastWebSocketFactory factory(
      {server->caFile().string(), [&engine](std::function<void()> task) { engine.post(std::move(task)); }, {}});
  engine.provide<wordgame::WebSocketFactory>(&factory);
  wordgame::app::registerGameComponents(engine.registry());
  engine.assets().setRoot(WORDGAME_ASSETS_DIR);
  test.prefs.setString(wordgame::prefkeys::kToken, registerGuest(*server));
  wordgame::ObjectRef holder = engine.createObject("socket");
  auto& link = holder->add<wordgame::SocketHandler>();
  holder->add<wordgame::WebsocktResposeAction>();
  // Frames until `done`, or false after ten seconds.
  auto spin = [&](auto done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      engine.frame();
    }
    return true;
  };
  // Frames until a log line holding `part` has been written.
  auto logged = [&](const std::string& part) {
    bool seen = false;
    return spin([&] {
      for (const auto& line : test.log.takeLines()) seen = seen || line.find(part) != std::string::npos;
      return seen;
    });
  };
  if (!spin([&] { return !link.ErrorRecipte.get().empty(); })) {
    state.SkipWithError("the link did not subscribe");
    return;
  }
  std::vector<double> micros;
  for (auto _ : state) {
    for (int match = 0; match < 10; ++match) {
      if (!engine.loadSceneNow("Singleplayer").ok() || !link.start(3).ok() || !logged("\"event\":\"provideMatch\"")) {
        state.SkipWithError("no match started");
        return;
      }
      auto* board = engine.find("GameHandler")->get<wordgame::GameHandler>();
      // Ten rows: the last one ends the match, so the next can start. A guess that happens to be
      // the match's answer ends it early.
      for (int row = 0; row < 10; ++row) {
        const auto start = std::chrono::steady_clock::now();
        if (!link.submit(kGuesses[static_cast<std::size_t>(row)]).ok() ||
            !spin([&] { return board->rowscount == row + 1; })) {
          state.SkipWithError("no verdict reached the board");
          return;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (link.Done.load()) break;
      }
      logged("\"event\":\"");  // let the outcome arrive before the next match
      link.ResetFlags();
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["rows"] = static_cast<double>(micros.size());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(SubmitToBoard)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
