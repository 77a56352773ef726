/*
 * Runs a server inside the test's process and gives the test its log and clock. The constructor
 * settles the data directory and calls Boot(), which creates and starts a server from the stored
 * options; Restart() goes through Boot() again with the same ones. Advance() moves the clock
 * before it ticks, so the tick sees the new time.
 */
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/random.h"

namespace wordgame::server::testing {

Log::Sink LogRecorder::Sink() {
  return [this](std::string_view line) {
    // The server may log from its own threads while the test reads the lines.
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  };
}

std::vector<std::string> LogRecorder::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogRecorder::Contains(const std::string& text) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// The condition is checked before the time, so it runs at least once even with 0 seconds.
bool Eventually(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

namespace {
// 2026-03-04 12:00:00 UTC, a Wednesday, so a test can cross into the next week on purpose.
TimePoint TestEpoch() { return TimePoint(std::chrono::seconds(1772625600)); }
}  // namespace

TestServer::TestServer(TestServerOptions options)
    : options_(std::move(options)), clock_(TestEpoch()), log_(recorder_.Sink()) {
  data_dir_ = options_.data_dir;
  if (data_dir_.empty()) {
    data_dir_ = (std::filesystem::temp_directory_path() / ("wordgame-server-test-" + SecretHex(8))).string();
    owns_dir_ = true;
  }
  Boot();
}

void TestServer::Boot() {
  ServerOptions opts;
  opts.data_dir = data_dir_;
  opts.database = database();
  opts.bus = options_.bus;
  opts.node = options_.node;
  // Port 0 asks for a free port at each boot, so clients must read port() again after Restart().
  opts.port = 0;
  opts.threads = 2;
  opts.auto_tick = false;
  opts.overrides = options_.settings;
  opts.admin_listen = options_.admin_listen;
  opts.answers = options_.answers;
  if (!options_.words.empty()) {
    opts.dictionary_path = data_dir_ + "/test-words.dic";
    // The word list is written before the server exists, so the directory may not be there yet.
    std::filesystem::create_directories(data_dir_);
    std::ofstream out(opts.dictionary_path);
    out << options_.words.size() << "\n";
    for (const auto& w : options_.words) out << w << "\n";
  }
  auto created = Server::Create(opts, clock_, log_);
  if (!created) throw std::runtime_error("server did not start: " + created.error().message);
  server_ = std::move(created.value());
  auto started = server_->Start();
  if (!started) throw std::runtime_error("server did not listen: " + started.error().message);
}

void TestServer::Restart() {
  // The old server must be gone before a new one opens the same data. The clock and recorder stay,
  // so time goes on and earlier log lines remain.
  server_.reset();
  Boot();
}

TestServer::~TestServer() {
  // The server works in this directory, so it ends before the files go.
  server_.reset();
  if (owns_dir_) {
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }
}

void TestServer::Advance(double seconds) {
  clock_.Advance(Seconds(seconds));
  server_->Tick();
}

}  // namespace wordgame::server::testing
