// The server's counters and histograms, read by the admin listener's /metrics in the Prometheus
// text format. Updates are lock-free atomics (labelled counters take a short lock), so the hot
// paths that feed them (each STOMP frame, each statement) pay next to nothing. No account data
// ever goes in: labels are leagues, frame directions and error kinds.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wordgame::server {

class Counter {
 public:
  void Add(std::uint64_t n = 1) { value_.fetch_add(n, std::memory_order_relaxed); }
  std::uint64_t Value() const { return value_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> value_{0};
};

// Counts per label value (a league, an error kind). Label values are the server's own words,
// never outside text, so the set stays small.
class LabelledCounter {
 public:
  void Add(const std::string& label, std::uint64_t n = 1);
  std::map<std::string, std::uint64_t> Values() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::uint64_t> values_;
};

// A histogram with fixed upper bounds (cumulative buckets are made when rendered).
class Histogram {
 public:
  static constexpr std::size_t kMaxBuckets = 16;
  explicit Histogram(std::vector<double> bounds);
  void Observe(double value);
  void ObserveSince(std::chrono::steady_clock::time_point start) {
    Observe(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  const std::vector<double>& bounds() const { return bounds_; }
  // Per bucket (not cumulative), the last one above every bound.
  std::vector<std::uint64_t> Counts() const;
  double Sum() const;
  std::uint64_t Count() const;

 private:
  std::vector<double> bounds_;
  std::array<std::atomic<std::uint64_t>, kMaxBuckets + 1> buckets_{};
  std::atomic<std::uint64_t> sum_micro_{0};  // the sum in millionths, so it adds atomically
  std::atomic<std::uint64_t> count_{0};
};

// Values read at scrape time from their owners (open connections by state).
struct Gauge {
  std::string name;
  std::string help;
  std::vector<std::pair<std::string, double>> labelled;  // label text ("state=\"http\"") → value
};

class Metrics {
 public:
  Metrics();

  Counter frames_in;
  Counter frames_out;
  LabelledCounter matches_started;  // by league
  LabelledCounter matches_ended;    // by league
  LabelledCounter errors;           // by kind ("room_notready", "frame_malformed", "http_5xx", ...)
  Histogram submit_latency;         // seconds from a submit frame read to its "submitted" written
  Histogram database_round_trip;    // seconds per statement run, BEGIN or COMMIT
  Histogram redis_round_trip;       // seconds per Redis command or pipeline
  Histogram group_commit_rows;      // rows per group the writer commits

  // The whole exposition: these metrics and the gauges, each with HELP and TYPE lines.
  std::string Render(const std::vector<Gauge>& gauges) const;
};

}  // namespace wordgame::server
