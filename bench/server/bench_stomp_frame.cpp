// The server's STOMP decoder on recorded game frames of both directions (the corpus beside this
// file, made by record_stomp_corpus): ParseStompFrame per frame, and the outbound serialiser.
#include <benchmark/benchmark.h>

#include "net/stomp_frame.h"
#include "stomp_corpus.h"

namespace {

// The function-local static reads the file on the first call only, so both benchmarks share one
// copy. Each calls this before its loop, which keeps file reading out of the timed part.
const std::vector<std::string>& Corpus() {
  static const std::vector<std::string> frames = wordgame::bench::ReadCorpus(WORDGAME_STOMP_CORPUS);
  return frames;
}

void ParseStompFrame(benchmark::State& state) {
  const auto& frames = Corpus();
  if (frames.empty()) return state.SkipWithError("the corpus " WORDGAME_STOMP_CORPUS " is missing or damaged");
  std::size_t i = 0, bytes = 0;
  for (auto _ : state) {
    auto frame = wordgame::server::ParseStompFrame(frames[i]);
    if (!frame) return state.SkipWithError(("a recorded frame did not parse: " + frame.error().message).c_str());
    benchmark::DoNotOptimize(frame);
    bytes += frames[i].size();
    // Each iteration parses one frame and wraps round at the end, so the reported time averages
    // over the mix of short and long frames.
    if (++i == frames.size()) i = 0;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(ParseStompFrame);

void SerialiseStompFrame(benchmark::State& state) {
  std::vector<wordgame::server::StompFrame> parsed;
  // Parsing happens before the timed loop, so only serialising is measured. A frame that does not
  // parse is left out here, whereas ParseStompFrame above stops with an error.
  for (const auto& text : Corpus())
    if (auto frame = wordgame::server::ParseStompFrame(text)) parsed.push_back(std::move(frame.value()));
  if (parsed.empty()) return state.SkipWithError("the corpus is missing or damaged");
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(wordgame::server::SerialiseStompFrame(parsed[i]));
    if (++i == parsed.size()) i = 0;
  }
}
BENCHMARK(SerialiseStompFrame);

}  // namespace

BENCHMARK_MAIN();
