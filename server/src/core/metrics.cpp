/*
 * Counts events and durations and renders them as Prometheus text. Histograms are updated with
 * relaxed atomics and labelled counters under a mutex, so threads can record while Render reads.
 * Render takes no common snapshot: each metric is read when its turn comes, so two metrics in one
 * output may be a few events apart.
 */
#include "core/metrics.h"

#include <cmath>
#include <sstream>

namespace wordgame::server {

void LabelledCounter::Add(const std::string& label, std::uint64_t n) {
  std::lock_guard lock(mutex_);
  // A label seen for the first time starts at 0.
  values_[label] += n;
}

std::map<std::string, std::uint64_t> LabelledCounter::Values() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can format it without holding the lock.
  return values_;
}

// The bounds must be ascending, since Observe stops at the first one that is not below the value.
// Bounds past the limit are dropped, and their values then land in the overflow bucket.
Histogram::Histogram(std::vector<double> bounds) : bounds_(std::move(bounds)) {
  if (bounds_.size() > kMaxBuckets) bounds_.resize(kMaxBuckets);
}

void Histogram::Observe(double value) {
  std::size_t i = 0;
  while (i < bounds_.size() && value > bounds_[i]) ++i;
  // A value equal to a bound belongs to that bound's bucket, as "le" requires. With the latency
  // bounds, 0.003 passes 0.0005, 0.001 and 0.0025 and lands at index 3 (0.005); a value above all
  // bounds lands one past the last.
  buckets_[i].fetch_add(1, std::memory_order_relaxed);
  // The sum is kept in whole millionths so that it can be an atomic integer: 0.003 adds 3000. Zero
  // and negative values are counted but add nothing.
  if (value > 0) sum_micro_.fetch_add(static_cast<std::uint64_t>(std::llround(value * 1e6)), std::memory_order_relaxed);
  count_.fetch_add(1, std::memory_order_relaxed);
}

// Counts per bucket, not yet cumulative, with one entry more than there are bounds, for the
// overflow.
std::vector<std::uint64_t> Histogram::Counts() const {
  std::vector<std::uint64_t> out;
  for (std::size_t i = 0; i <= bounds_.size(); ++i) out.push_back(buckets_[i].load(std::memory_order_relaxed));
  return out;
}

double Histogram::Sum() const { return static_cast<double>(sum_micro_.load(std::memory_order_relaxed)) / 1e6; }
std::uint64_t Histogram::Count() const { return count_.load(std::memory_order_relaxed); }

namespace {
// Upper bounds in seconds; anything slower than 10 s shows up under +Inf alone.
const std::vector<double> kLatencySeconds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                             0.1,    0.25,  0.5,    1,     2.5,  5,     10};
const std::vector<double> kGroupSizes = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};

// Numbers as Prometheus reads them: integers without a fraction, others in the shortest form.
std::string Number(double value) {
  std::ostringstream out;
  // The classic locale keeps the decimal point a dot and adds no digit grouping, whatever the
  // global locale is.
  out.imbue(std::locale::classic());
  out.precision(10);
  out << value;
  return out.str();
}

void Header(std::string& out, std::string_view name, std::string_view type, std::string_view help) {
  out.append("# HELP ").append(name).append(" ").append(help).append("\n");
  out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

void RenderCounter(std::string& out, std::string_view name, std::string_view help, const Counter& counter) {
  Header(out, name, "counter", help);
  // Written as an integer rather than through Number, whose ten digits would round a large
  // counter.
  out.append(name).append(" ").append(std::to_string(counter.Value())).append("\n");
}

void RenderLabelled(std::string& out, std::string_view name, std::string_view help, std::string_view label,
                    const LabelledCounter& counter) {
  Header(out, name, "counter", help);
  // A counter with no labels yet gives just its header.
  for (const auto& [value, count] : counter.Values())
    out.append(name).append("{").append(label).append("=\"").append(value).append("\"} ").append(std::to_string(count)).append("\n");
}

void RenderHistogram(std::string& out, std::string_view name, std::string_view help, const Histogram& histogram) {
  Header(out, name, "histogram", help);
  auto counts = histogram.Counts();
  std::uint64_t cumulative = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    // Prometheus buckets include all smaller ones: counts of 2, 0 and 1 are written as 2, 2 and 3,
    // and _count is then 3.
    cumulative += counts[i];
    std::string le = i < histogram.bounds().size() ? Number(histogram.bounds()[i]) : "+Inf";
    out.append(name).append("_bucket{le=\"").append(le).append("\"} ").append(std::to_string(cumulative)).append("\n");
  }
  out.append(name).append("_sum ").append(Number(histogram.Sum())).append("\n");
  // The count is the last cumulative bucket, so the two always agree within one scrape.
  out.append(name).append("_count ").append(std::to_string(cumulative)).append("\n");
}
}  // namespace

Metrics::Metrics()
    : submit_latency(kLatencySeconds),
      database_round_trip(kLatencySeconds),
      redis_round_trip(kLatencySeconds),
      group_commit_rows(kGroupSizes) {}

// Gauges are values the caller worked out beforehand; the counters and histograms are this
// object's own. A new metric shows up here only once it gets its own render call.
std::string Metrics::Render(const std::vector<Gauge>& gauges) const {
  std::string out;
  for (const auto& gauge : gauges) {
    Header(out, gauge.name, "gauge", gauge.help);
    for (const auto& [labels, value] : gauge.labelled) {
      out.append(gauge.name);
      // The labels arrive as finished text and go between the braces unchanged; an empty text
      // means a sample without braces.
      if (!labels.empty()) out.append("{").append(labels).append("}");
      out.append(" ").append(Number(value)).append("\n");
    }
  }
  RenderLabelled(out, "wordgame_matches_started_total", "Matches started, by league (3 is the solo match).",
                 "league", matches_started);
  RenderLabelled(out, "wordgame_matches_ended_total", "Matches decided, by league.", "league", matches_ended);
  RenderCounter(out, "wordgame_stomp_frames_in_total", "STOMP frames read from clients.", frames_in);
  RenderCounter(out, "wordgame_stomp_frames_out_total", "STOMP frames written to clients.", frames_out);
  RenderLabelled(out, "wordgame_errors_total", "Errors told to clients or met by the server, by kind.", "kind",
                 errors);
  RenderHistogram(out, "wordgame_submit_seconds", "From a submit frame read to its \"submitted\" answer written.",
                  submit_latency);
  RenderHistogram(out, "wordgame_database_seconds", "Database round trips: a statement run, BEGIN or COMMIT.",
                  database_round_trip);
  RenderHistogram(out, "wordgame_redis_seconds", "Redis round trips: a command or a pipeline.", redis_round_trip);
  RenderHistogram(out, "wordgame_group_commit_rows", "Rows written per group commit.", group_commit_rows);
  return out;
}

}  // namespace wordgame::server
