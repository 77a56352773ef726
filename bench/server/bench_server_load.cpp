// Load run on loopback: N realtime clients play league matches (four wrong rows, then the
// answer) against an in-process server for a fixed window. Each player thinks 0.5 to 1.5 times
// --think-ms between rows. Bounded in clients and time, it
// stops by itself. Prints matches per second and the submit-to-"submitted" latency.
//   bench_server_load [--clients 1000] [--seconds 10] [--think-ms 250] [--server-threads N]
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include <sys/resource.h>

#include "app/server.h"
#include "core/random.h"
#include "load_client.h"

using namespace wordgame;

namespace {
int Flag(int argc, char** argv, const std::string& name, int fallback, int low, int high) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (name != argv[i]) continue;
    int value = fallback;
    std::from_chars(argv[i + 1], argv[i + 1] + std::strlen(argv[i + 1]), value);
    return std::clamp(value, low, high);
  }
  return fallback;
}

double Percentile(std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  // Two descriptors per client (its end and the server's): lift the soft limit to the hard one.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  const int clients = Flag(argc, argv, "--clients", 1000, 2, 4000) / 2 * 2;
  const int seconds = Flag(argc, argv, "--seconds", 10, 1, 120);
  const int think_ms = Flag(argc, argv, "--think-ms", 250, 0, 10000);
  const int server_threads = Flag(argc, argv, "--server-threads", 0, 0, 64);
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < static_cast<rlim_t>(2 * clients + 64))
    std::cerr << "warning: the open-file limit " << files.rlim_cur << " is too low for " << clients
              << " clients; raise it (ulimit -n) or pass --clients\n";
  auto dir = std::filesystem::temp_directory_path() / ("wordgame-load-" + server::SecretHex(6));

  server::SystemClock clock;
  server::Log log([](std::string_view) {});  // a quiet server: logging would measure the terminal
  server::ServerOptions options;
  options.data_dir = dir.string();
  options.port = 0;
  options.threads = server_threads;
  options.answers = {"پرنده"};
  options.overrides = {{"bot.wait.seconds", "100000"},
                       {"account.start.gold", "1000000000"},
                       {"match.duration.seconds", "[3600,3600,3600,3600]"}};
  auto created = server::Server::Create(options, clock, log);
  if (!created || !created.value()->Start()) {
    std::cerr << "server did not start\n";
    return 1;
  }
  auto& srv = *created.value();
  std::string ca = dir.string() + "/ca.pem";

  std::vector<std::string> tokens(static_cast<std::size_t>(clients));
  {
    std::vector<std::thread> workers;
    std::atomic<int> next{0};
    for (int t = 0; t < 16; ++t)
      workers.emplace_back([&] {
        for (int i = next++; i < clients; i = next++) tokens[static_cast<std::size_t>(i)] = bench::RegisterGuest(srv.port(), ca);
      });
    for (auto& w : workers) w.join();
  }
  if (std::any_of(tokens.begin(), tokens.end(), [](const std::string& t) { return t.empty(); })) {
    std::cerr << "registration failed\n";
    return 1;
  }

  bench::LoadPlan plan{srv.port(), {"ستاره", "آسمان", "مدرسه", "پنجره"}, "پرنده", std::chrono::milliseconds(think_ms)};
  bench::LoadTotals totals;
  boost::asio::io_context io;
  boost::asio::ssl::context tls(boost::asio::ssl::context::tls_client);
  tls.load_verify_file(ca);
  tls.set_verify_mode(boost::asio::ssl::verify_peer);
  std::vector<std::shared_ptr<bench::LoadClient>> players;
  for (const auto& token : tokens) players.push_back(std::make_shared<bench::LoadClient>(io, tls, plan, token, totals));
  auto guard = boost::asio::make_work_guard(io);
  std::vector<std::thread> io_threads;
  for (int t = 0; t < 4; ++t) io_threads.emplace_back([&] { io.run(); });
  auto connect_start = std::chrono::steady_clock::now();
  for (auto& p : players) p->Run();
  while (totals.connected < clients && totals.failures == 0 &&
         std::chrono::steady_clock::now() - connect_start < std::chrono::seconds(60))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  double connect_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - connect_start).count();

  // Let matchmaking settle, then measure a fixed window.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  totals.measuring = true;
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  totals.measuring = false;
  long rss = ResidentKiB();
  totals.stop = true;
  for (auto& p : players) p->Close();
  guard.reset();
  io.stop();
  for (auto& t : io_threads) t.join();

  std::vector<double> samples;
  for (auto& p : players) samples.insert(samples.end(), p->latencies_ms().begin(), p->latencies_ms().end());
  std::sort(samples.begin(), samples.end());
  srv.Stop();
  players.clear();
  created.value().reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);

  std::cout << "clients " << clients << " (connected " << totals.connected << " in " << connect_s << " s), think "
            << think_ms << " ms, window " << seconds << " s\n"
            << "matches/s " << static_cast<double>(totals.matches_won) / seconds << "  (ended "
            << totals.matches_ended << ")\n"
            << "submits/s " << static_cast<double>(samples.size()) / seconds << "\n"
            << "submit->submitted ms: p50 " << Percentile(samples, 0.50) << "  p90 " << Percentile(samples, 0.90)
            << "  p99 " << Percentile(samples, 0.99) << "  max " << (samples.empty() ? 0 : samples.back()) << "\n"
            << "error-queue answers " << totals.errors << ", transport failures " << totals.failures
            << ", process RSS " << rss / 1024 << " MiB\n";
  return totals.connected == clients && totals.failures == 0 ? 0 : 1;
}
