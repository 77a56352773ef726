// The match link's per-message and per-frame costs:
//   FromWireText        per MESSAGE frame, over the frames of a recorded solo match;
//   ReceiveSubmitted    one "submitted" from its text to the raised flag (frame, JSON, state);
//   ReceiveMegabyteOfLineBreaks  one 1 MB frame of line breaks, logged and handled;
//   DispatchIdle        one dispatcher frame with no flag raised.
// (bench_matchlink_loopback times the real client against the server over TLS.)
// The frames are recorded first: a guest plays a solo match of ten wrong guesses against an
// in-process server on 127.0.0.1, and every MESSAGE it receives is kept as it arrived.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/matchlink/link_frame.h"
#include "support/test_link.h"
#include "support/match_players.h"

namespace {

using namespace wordgame::server::testing;

std::vector<std::string> recordMatch() {
  std::vector<std::string> out;
  TestServer server(MatchServerOptions());
  HttpsClient http(server.port(), server.ca_file());
  Player player = Join(server, http);
  // Reads frames, keeping every MESSAGE, until one carries `event`.
  auto until = [&](const std::string& event, int waitMs) {
    for (int i = 0; i < 50; ++i) {
      auto frame = player.link->Next(waitMs);
      if (!frame) return false;
      if (frame->command == "MESSAGE") out.push_back(frame->text);
      const auto body = frame->Json();
      if (body.is_object() && body.value("event", std::string()) == event) return true;
    }
    return false;
  };
  player.Start(3);
  until("started", 5000);
  player.link->Send("/topic/match/fetch");
  until("provideMatch", 5000);
  for (const auto& word : kWrongWords) {
    player.Submit(word);
    until("submitted", 5000);
  }
  until("defeat", 500);
  return out;
}

// With WORDGAME_FRAMES_OUT=DIR the recorded frames are also written there, one file each (for
// example as fuzz seeds, or to time another parser on the same input).
void writeFrames(const std::vector<std::string>& frames) {
  const char* dir = std::getenv("WORDGAME_FRAMES_OUT");
  if (dir == nullptr || *dir == '\0') return;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::string path = std::string(dir) + "/frame_" + std::to_string(i);
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
      std::fwrite(frames[i].data(), 1, frames[i].size(), out);
      std::fclose(out);
    }
  }
}

const std::vector<std::string>& recordedFrames() {
  static const std::vector<std::string> frames = [] {
    auto recorded = recordMatch();
    writeFrames(recorded);
    return recorded;
  }();
  return frames;
}

void FromWireText_RecordedMatch(benchmark::State& state) {
  const auto& frames = recordedFrames();
  if (frames.empty()) {
    state.SkipWithError("no frames recorded");
    return;
  }
  std::size_t bytes = 0, i = 0;
  for (auto _ : state) {
    const std::string& text = frames[i];
    wordgame::LinkFrame frame = wordgame::FromWireText(text);
    benchmark::DoNotOptimize(frame);
    bytes += text.size();
    if (++i == frames.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(FromWireText_RecordedMatch);

void ReceiveSubmitted(benchmark::State& state) {
  wordgame::TestLink link;
  // The form the server writes, on this link's match subscription.
  const std::string body = R"({"event":"submitted","me":true,"entity":[2,1,0,0,2],"done":false})";
  const std::string text = "MESSAGE\ndestination:/user/u-1/queue/match\ncontent-type:application/json\nsubscription:" +
                           link.socket->RECEIPT1.get() + "\nmessage-id:7\ncontent-length:" +
                           std::to_string(body.size()) + "\n\n" + body + '\0';
  int since = 0;
  for (auto _ : state) {
    link.socket->Receive(text);
    benchmark::DoNotOptimize(link.socket->OwnsubmittedFlag.load());
    if (++since == 4096) {  // keep the row list short, off the clock
      state.PauseTiming();
      link.socket->ResetFlags();
      since = 0;
      state.ResumeTiming();
    }
  }
  if (!link.socket->OwnsubmittedFlag.load()) state.SkipWithError("the flag was not raised");
}
BENCHMARK(ReceiveSubmitted);

// One inbound MESSAGE of a megabyte of line breaks, from its text through the log line to the
// handler: the link waits for this before it reads the next frame.
void ReceiveMegabyteOfLineBreaks(benchmark::State& state) {
  wordgame::TestLink link;
  const std::string text = "MESSAGE\ndestination:/queue/match\n\n" + std::string(1u << 20, '\n') + '\0';
  for (auto _ : state) {
    link.socket->HandleReceivedMessage(text);
    state.PauseTiming();
    benchmark::DoNotOptimize(link.test.log.takeLines());
    state.ResumeTiming();
  }
}
BENCHMARK(ReceiveMegabyteOfLineBreaks)->Unit(benchmark::kMillisecond);

void DispatchIdle(benchmark::State& state) {
  wordgame::TestLink link;
  for (auto _ : state) link.dispatcher->dispatch();
}
BENCHMARK(DispatchIdle);

}  // namespace

BENCHMARK_MAIN();
