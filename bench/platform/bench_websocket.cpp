// Round trip of one text message through BeastWebSocketClient over loopback TLS 1.2: send from
// this thread, an echo server on 127.0.0.1 sends it back, the client's io thread hands it over.
// Reports the median and the 99th percentile (microseconds) besides the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <unistd.h>

#include "platform/beast_websocket_client.h"
#include "task_queue.h"
#include "test_pki.h"
#include "test_wss_server.h"

namespace {

using namespace wordgame;
using namespace std::chrono_literals;

// A MESSAGE frame of the size the match channel carries.
std::string sampleFrame() {
  // The word is five letters but ten bytes in UTF-8, and content-length needs the byte count that
  // size() gives. The closing NUL is appended as its own string, since a literal would end at it,
  // and is left out of the length.
  const std::string body = R"({"event":"submitted","row":[2,1,0,0,2],"word":"سلامت","player":"p1","time":"2026-01-01T10:00:00Z"})";
  return "MESSAGE\ndestination:/user/17/queue/match\nsubscription:0b6f2a4e-3c1d-4e5f-9a8b-7c6d5e4f3a2b\n"
         "message-id:17-42\ncontent-type:application/json\ncontent-length:" +
         std::to_string(body.size()) + "\n\n" + body + std::string(1, '\0');
}

void BM_WebSocketRoundTrip(benchmark::State& state) {
  const auto pki = testing::makeTestPki();
  const auto caFile = testing::writeTextFile(
      std::filesystem::temp_directory_path() / ("wordgame-bench-ws-" + std::to_string(::getpid())) / "ca.pem",
      pki.caCertPem);
  testing::TestWssServer server(pki, testing::TestWssOptions{.echo = true});
  testing::TaskQueue queue;

  // Guards received, which the message handler raises while this thread waits on it.
  std::mutex mutex;
  std::condition_variable arrived;
  std::size_t received = 0;
  bool open = false;
  auto made = BeastWebSocketClient::create(WebSocketOptions{server.url(), caFile.string(), 1 << 20, 10000ms,
                                                            queue.executor(), {}});
  if (!made.ok()) {
    state.SkipWithError(made.error().message.c_str());
    return;
  }
  auto socket = std::move(made).value();
  socket->setHandlers({[&] { open = true; }, {}, {}, [&](const std::string&) {
                         std::lock_guard lock(mutex);
                         ++received;
                         arrived.notify_all();
                       }});
  socket->connect();
  if (!queue.runUntil([&] { return open; })) {
    state.SkipWithError("the connection did not open");
    return;
  }

  const std::string frame = sampleFrame();
  std::vector<double> micros;
  std::size_t expected = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    if (!socket->send(frame).ok()) {
      state.SkipWithError("send failed");
      break;
    }
    // Compared with received as a running count, so an echo that lands before the wait begins is
    // not lost: on the third message expected is 3, and if received is already 3 the wait returns
    // at once.
    ++expected;
    std::unique_lock lock(mutex);
    if (!arrived.wait_for(lock, 10s, [&] { return received >= expected; })) {
      state.SkipWithError("no echo within 10 s");
      break;
    }
    // Read after the wait, so the figure includes waking this thread as well as the trip itself.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    state.SetIterationTime(took.count());
    micros.push_back(took.count() * 1e6);
  }
  if (!micros.empty()) {
    std::sort(micros.begin(), micros.end());
    // With all 5000 samples this is index 2500, the upper of the two middle values; the 99th
    // percentile is index 4950, with 49 samples above it.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  }
  // Lets go of the client while the mutex, counter and condition variable its handlers capture by
  // reference still exist.
  socket.reset();
  std::filesystem::remove_all(caFile.parent_path());
}
// Manual time makes the library report the durations given to SetIterationTime instead of timing
// the loop body.
BENCHMARK(BM_WebSocketRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
