// A server event reaching the board, over loopback: the real client (Beast over TLS 1.2) against
// the real wordgame-server process on 127.0.0.1. Each sample is one row: submit sent, the
// server's "submitted" verdict received on the io thread, dispatched on the next frame, the
// board's row coloured. Frames run back to back, as fast as they can. Ten solo matches of ten
// rows; the median and p99 are reported as counters (microseconds), and so is the number of
// frames from the verdict's arrival to the coloured row (1: the very next frame; 0: the frame
// that was running when it arrived).
//
// The server runs as its own process: its Beast build settings differ from the client's, so the
// two must not share a binary.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "support/test_engine.h"
#include "game/board/game_handler.h"
#include "game/common/preference_keys.h"
#include "game/matchlink/socket_handler.h"
#include "game/matchdispatch/websocket_response_action.h"
#include "local_server.h"
#include "platform/app_settings.h"
#include "platform/beast_websocket_factory.h"
#include "platform/curl_http_client.h"
#include "platform/json_read.h"

namespace {

// Valid wrong guesses of the server's curated list (none is the answer of every match).
const std::vector<std::string> kGuesses = {"ستاره", "پرنده", "مدرسه", "پنجره", "شیرین",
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
  holder->add<wordgame::WebsocketResponseAction>();
  // Frames until `done`, or false after ten seconds.
  auto spin = [&](auto done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      engine.frame();
    }
    return true;
  };
  // Frames until a log line holding one of `parts` has been written.
  auto logged = [&](std::initializer_list<const char*> parts) {
    bool seen = false;
    return spin([&] {
      for (const auto& line : test.log.takeLines()) {
        for (const char* part : parts) seen = seen || line.find(part) != std::string::npos;
      }
      return seen;
    });
  };
  if (!spin([&] { return !link.ErrorReceipt.get().empty(); })) {
    state.SkipWithError("the link did not subscribe");
    return;
  }
  std::vector<double> micros;
  std::vector<int> framesAfterArrival;
  for (auto _ : state) {
    for (int match = 0; match < 10; ++match) {
      // The match record comes after "started"; the dispatcher must also have acted on the start,
      // whose reset of the match flags would otherwise drop a verdict raised before that frame.
      if (!engine.loadSceneNow("Singleplayer").ok() || !link.start(3).ok() || !logged({"\"event\":\"provideMatch\""}) ||
          !spin([&] { return !link.StartedFlag.load(); })) {
        state.SkipWithError("no match started");
        return;
      }
      auto* board = engine.find("GameHandler")->get<wordgame::GameHandler>();
      // Ten rows: the last one ends the match, so the next can start. A guess that happens to be
      // the match's answer ends it early.
      for (int row = 0; row < 10; ++row) {
        const auto start = std::chrono::steady_clock::now();
        // Frames run since the verdict's flag was first seen raised between two frames; it stays 0
        // when the verdict arrived during the frame that then coloured the row.
        int sinceArrival = 0;
        const bool coloured = link.submit(kGuesses[static_cast<std::size_t>(row)]).ok() && spin([&] {
          if (board->rowscount == row + 1) return true;
          if (sinceArrival > 0 || link.OwnsubmittedFlag.load()) ++sinceArrival;
          return false;
        });
        if (!coloured) {
          state.SkipWithError("no verdict reached the board");
          return;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        framesAfterArrival.push_back(sinceArrival);
        // The row itself tells whether it found the word: the receive thread raises the row's
        // flag before it stores "done", so `Done` may still be false here.
        const auto verdict = link.OwnResult.get();
        if (std::all_of(verdict.begin(), verdict.end(), [](int mark) { return mark == 2; })) break;
      }
      // Let the outcome arrive before the next match; the rows' own lines are still unread.
      if (!logged({"\"event\":\"victory\"", "\"event\":\"defeat\""})) {
        state.SkipWithError("no outcome after the match's last row");
        return;
      }
      link.ResetFlags();
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["rows"] = static_cast<double>(micros.size());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  state.counters["max_frames_after_arrival"] =
      static_cast<double>(*std::max_element(framesAfterArrival.begin(), framesAfterArrival.end()));
}
BENCHMARK(SubmitToBoard)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
