// Load run on loopback: N realtime clients play league matches (four wrong rows, then the
// answer) against an in-process server for a fixed window. Each player thinks 0.5 to 1.5 times
// --think-ms between rows. Bounded in clients and time, it
// stops by itself. Prints matches per second and the submit-to-"submitted" latency. Before the
// load it holds --idle silent connections from another loopback address and prints the resident
// memory before, with and after them, and how long a request from a third address takes meanwhile.
// Then it holds --idle-tls connections that finish the TLS handshake and send no request (from a
// helper process, so the server's resident memory counts only the server's side) and prints
// what each costs the server.
// With --database postgresql://... the server keeps its data in that (empty or throwaway) database.
// With --nodes N (and --bus redis://... and --database) N nodes serve one game in this process,
// each on its own port, and the clients are spread over them in turn, so most matches pair
// players of different nodes and their rows cross the bus.
// Each node's CPU during the window is the time of the threads that node started (its I/O
// threads, row writer and bus links), read from /proc; the rest of the process is the clients.
//   bench_server_load [--clients 1000] [--seconds 10] [--think-ms 250] [--server-threads N] [--idle 5000] [--idle-tls 1000]
//                     [--database URL] [--database-pool N] [--nodes 1] [--bus URL] [--client-threads 4]
//                     [--load-processes K]
// With --load-processes K the clients play from K processes of their own (each with
// --client-threads threads), so 10,000 of them fit the descriptor limit: this process then holds
// only the servers' ends.
#include <algorithm>
#include <charconv>
#include <set>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>

#include "app/server.h"
#include "core/random.h"
#include "load_client.h"
#include "support/https_client.h"
#include "support/silent_connection.h"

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

template <class Done>
void WaitUntil(Done done, std::chrono::seconds bound) {
  auto until = std::chrono::steady_clock::now() + bound;
  while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::set<int> Tasks() {
  std::set<int> tasks;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    int tid = 0;
    const std::string name = entry.path().filename().string();
    std::from_chars(name.data(), name.data() + name.size(), tid);
    if (tid > 0) tasks.insert(tid);
  }
  return tasks;
}

// User and system time of the given threads so far, in seconds (threads gone count nothing).
double CpuSeconds(const std::set<int>& tasks) {
  double ticks = 0;
  for (int tid : tasks) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stod(field);
      if (i == 15) stime = std::stod(field);
    }
    ticks += utime + stime;
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}
}  // namespace

namespace {
// The helper process: COUNT connections from 127.0.0.4 that finish the TLS handshake and then say
// nothing; one byte on stdout once they are all open, and they close when stdin ends.
int HoldIdleTls(unsigned short port, const std::string& ca, int count) {
  boost::asio::io_context io;
  boost::asio::ssl::context tls(boost::asio::ssl::context::tls_client);
  tls.load_verify_file(ca);
  tls.set_verify_mode(boost::asio::ssl::verify_none);  // only the server's memory is measured
  std::vector<std::unique_ptr<boost::beast::ssl_stream<boost::beast::tcp_stream>>> held;
  for (int i = 0; i < count; ++i) {
    auto stream = std::make_unique<boost::beast::ssl_stream<boost::beast::tcp_stream>>(io, tls);
    boost::beast::error_code ec;
    auto& socket = boost::beast::get_lowest_layer(*stream).socket();
    socket.open(boost::asio::ip::tcp::v4(), ec);
    socket.bind({boost::asio::ip::make_address("127.0.0.4"), 0}, ec);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, ec);
    if (!ec) stream->handshake(boost::asio::ssl::stream_base::client, ec);
    if (ec) continue;
    held.push_back(std::move(stream));
  }
  char ready = static_cast<char>(held.size() == static_cast<std::size_t>(count) ? 'y' : 'n');
  if (write(1, &ready, 1) != 1) return 1;
  char ignored;
  while (read(0, &ignored, 1) > 0) {
  }
  return 0;
}

// Starts this program again with ARGS (its mode and that mode's arguments); its stdin and stdout
// are the pipes returned.
struct Helper {
  pid_t pid = -1;
  int to = -1, from = -1;
};
Helper StartSelf(const std::vector<std::string>& args) {
  int down[2], up[2];
  if (pipe(down) != 0 || pipe(up) != 0) return {};
  std::vector<char*> argv{const_cast<char*>("bench_server_load")};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(down[0], 0);
    dup2(up[1], 1);
    for (int fd : {down[0], down[1], up[0], up[1]}) close(fd);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  close(down[0]);
  close(up[1]);
  return {pid, down[1], up[0]};
}
// The idle-connection helper above.
Helper StartHelper(unsigned short port, const std::string& ca, int count) {
  return StartSelf({"--hold-idle-tls", std::to_string(port), ca, std::to_string(count)});
}
}  // namespace

namespace {
// What the clients of one process measured in the window.
struct ClientResults {
  long connected = 0, won = 0, ended = 0, errors = 0, failures = 0;
  double connect_s = 0;
  std::vector<double> samples;  // submit -> "submitted", ms
};

// Plays TOKENS' clients from this process against PORTS (in turn): connects them all, calls
// WINDOW once they are (it sets totals.measuring around the window and returns after it), then
// closes them.
ClientResults PlayClients(const std::vector<unsigned short>& ports, const std::string& ca,
                          const std::vector<std::string>& tokens, int think_ms, int client_threads,
                          const std::function<void(bench::LoadTotals&)>& window) {
  std::vector<bench::LoadPlan> plans;
  for (unsigned short port : ports)
    plans.push_back({port, {"ستاره", "آسمان", "مدرسه", "پنجره"}, "پرنده", std::chrono::milliseconds(think_ms)});
  bench::LoadTotals totals;
  boost::asio::ssl::context tls(boost::asio::ssl::context::tls_client);
  auto client_io = std::make_unique<boost::asio::io_context>();
  auto& io = *client_io;
  tls.load_verify_file(ca);
  tls.set_verify_mode(boost::asio::ssl::verify_peer);
  std::vector<std::shared_ptr<bench::LoadClient>> players;
  for (std::size_t i = 0; i < tokens.size(); ++i)
    players.push_back(std::make_shared<bench::LoadClient>(io, tls, plans[i % plans.size()], tokens[i], totals));
  auto guard = boost::asio::make_work_guard(io);
  std::vector<std::thread> io_threads;
  for (int t = 0; t < client_threads; ++t) io_threads.emplace_back([&] { io.run(); });
  auto connect_start = std::chrono::steady_clock::now();
  // A few hundred handshakes under way at a time: thousands at once overflow the listen backlog,
  // and the dropped SYNs and the server's queue of handshakes time some connections out.
  constexpr long kConnectingAtOnce = 256;
  for (std::size_t i = 0; i < players.size(); ++i) {
    while (static_cast<long>(i) - totals.connected - totals.failures >= kConnectingAtOnce &&
           std::chrono::steady_clock::now() - connect_start < std::chrono::seconds(60))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    players[i]->Run();
  }
  while (totals.connected < static_cast<long>(tokens.size()) && totals.failures == 0 &&
         std::chrono::steady_clock::now() - connect_start < std::chrono::seconds(60))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ClientResults results;
  results.connect_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - connect_start).count();
  results.connected = totals.connected;
  window(totals);
  totals.stop = true;
  for (auto& p : players) p->Close();
  guard.reset();
  io.stop();
  for (auto& t : io_threads) t.join();
  for (auto& p : players) results.samples.insert(results.samples.end(), p->latencies_ms().begin(), p->latencies_ms().end());
  results.won = totals.matches_won;
  results.ended = totals.matches_ended;
  results.errors = totals.errors;
  results.failures = totals.failures;
  return results;
}

// A client process (--play-clients PORTS CA TOKENS THINK_MS THREADS): tells "connected N" on
// stdout once its clients are connected, measures between "go" and "stop" read on stdin, then
// writes its results and every latency, one a line.
int PlayClientsHere(int argc, char** argv) {
  std::vector<unsigned short> ports;
  std::stringstream port_list(argv[2]);
  for (std::string port; std::getline(port_list, port, ',');) ports.push_back(static_cast<unsigned short>(std::stoi(port)));
  std::vector<std::string> tokens;
  std::ifstream token_file(argv[4]);
  for (std::string token; std::getline(token_file, token);)
    if (!token.empty()) tokens.push_back(token);
  (void)argc;
  auto results = PlayClients(ports, argv[3], tokens, std::stoi(argv[5]), std::stoi(argv[6]), [](bench::LoadTotals& totals) {
    std::cout << "connected " << totals.connected << std::endl;
    std::string line;
    while (std::getline(std::cin, line) && line != "go") {
    }
    totals.measuring = true;
    while (std::getline(std::cin, line) && line != "stop") {
    }
    totals.measuring = false;
  });
  std::cout << "results " << results.connected << " " << results.won << " " << results.ended << " " << results.errors
            << " " << results.failures << " " << results.connect_s << " " << results.samples.size() << "\n";
  for (double ms : results.samples) std::cout << ms << "\n";
  std::cout.flush();
  return 0;
}

// A client process started from here: its stdin and stdout as streams.
struct ClientProcess {
  pid_t pid = -1;
  FILE* to = nullptr;
  FILE* from = nullptr;
};
ClientProcess StartClientProcess(const std::string& ports, const std::string& ca, const std::string& tokens,
                                 int think_ms, int threads) {
  Helper started =
      StartSelf({"--play-clients", ports, ca, tokens, std::to_string(think_ms), std::to_string(threads)});
  if (started.pid < 0) return {};
  return {started.pid, fdopen(started.to, "w"), fdopen(started.from, "r")};
}

bool ReadLine(FILE* from, std::string& line) {
  line.clear();
  for (int c; (c = std::fgetc(from)) != EOF;) {
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
  }
  return !line.empty();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "--play-clients") return PlayClientsHere(argc, argv);
  if (argc == 5 && std::string(argv[1]) == "--hold-idle-tls")
    return HoldIdleTls(static_cast<unsigned short>(std::stoi(argv[2])), argv[3], std::stoi(argv[4]));
  // Two descriptors per client (its end and the server's): lift the soft limit to the hard one.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  const int clients = Flag(argc, argv, "--clients", 1000, 2, 10000) / 2 * 2;
  const int seconds = Flag(argc, argv, "--seconds", 10, 1, 120);
  const int think_ms = Flag(argc, argv, "--think-ms", 250, 0, 10000);
  const int server_threads = Flag(argc, argv, "--server-threads", 0, 0, 64);
  const int idle = Flag(argc, argv, "--idle", 5000, 0, 8000);
  const int idle_tls = Flag(argc, argv, "--idle-tls", 1000, 0, 8000);
  // With --load-processes the clients play from processes of their own; else both ends of every
  // connection are in this one.
  const int load_processes = Flag(argc, argv, "--load-processes", 0, 0, 16);
  const int ends = load_processes > 0 ? 1 : 2;
  // 10,000 clients and the server's ends of them need more than a usual hard limit; a root
  // process may raise it.
  const auto needed = static_cast<rlim_t>(ends * (clients + idle) + 1024);
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_max < needed) {
    rlimit raised{needed, needed};
    setrlimit(RLIMIT_NOFILE, &raised);
  }
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < static_cast<rlim_t>(ends * (clients + idle) + 64))
    std::cerr << "warning: the open-file limit " << files.rlim_cur << " is too low for " << clients
              << " clients; raise it (ulimit -n) or pass --clients\n";
  const int node_count = Flag(argc, argv, "--nodes", 1, 1, 4);
  const int client_threads = Flag(argc, argv, "--client-threads", 4, 1, 64);
  auto dir = std::filesystem::temp_directory_path() / ("wordgame-load-" + server::SecretHex(6));

  server::SystemClock clock;
  server::Log log([](std::string_view) {});  // a quiet server: logging would measure the terminal
  server::ServerOptions options;
  options.data_dir = dir.string();
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--database") options.database = argv[i + 1];
    if (std::string(argv[i]) == "--bus") options.bus = argv[i + 1];
  }
  if (node_count > 1 && (options.bus.empty() || options.database.empty())) {
    std::cerr << "--nodes needs --bus redis://... and --database postgresql://...\n";
    return 2;
  }
  options.database_pool = Flag(argc, argv, "--database-pool", options.database_pool, 1, 256);
  options.port = 0;
  options.threads = server_threads;
  options.answers = {"پرنده"};
  options.overrides = {{"bot.wait.seconds", "100000"},
                       {"account.start.gold", "1000000000"},
                       {"match.duration.seconds", "[3600,3600,3600,3600]"},
                       {"connections.max", std::to_string(clients + idle + idle_tls + 100)},
                       {"connections.per.address.max", std::to_string(clients + idle + idle_tls + 100)},
                       {"connections.first.bytes.seconds", "600"}};
  // Every node presents the first node's certificate, as nodes behind one address do.
  std::vector<std::unique_ptr<server::Server>> nodes;
  std::vector<std::set<int>> node_tasks;
  for (int n = 0; n < node_count; ++n) {
    std::set<int> before = Tasks();
    server::ServerOptions node_options = options;
    node_options.data_dir = (dir / ("node" + std::to_string(n))).string();
    if (!options.bus.empty()) node_options.node = "bench-" + std::to_string(n) + "-" + server::SecretHex(3);
    if (n > 0) {
      std::filesystem::create_directories(node_options.data_dir);
      for (const char* pem : {"ca.pem", "ca-key.pem", "server.pem", "server-key.pem"})
        std::filesystem::copy_file(dir / "node0" / pem, std::filesystem::path(node_options.data_dir) / pem);
    }
    auto created = server::Server::Create(node_options, clock, log);
    if (!created || !created.value()->Start()) {
      std::cerr << "server did not start" << (created ? "" : ": " + created.error().message) << "\n";
      return 1;
    }
    nodes.push_back(std::move(created.value()));
    std::set<int> started;
    for (int tid : Tasks())
      if (!before.contains(tid)) started.insert(tid);
    node_tasks.push_back(std::move(started));
  }
  auto& srv = *nodes.front();
  std::string ca = (dir / "node0" / "ca.pem").string();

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

  // Idle connections: what each costs the server before it sends a byte, and whether the memory
  // goes back once they close. Another client is timed meanwhile.
  long rss_before_idle = 0, rss_with_idle = 0, rss_after_idle = 0;
  std::vector<double> served_ms;
  if (idle > 0) {
    malloc_trim(0);
    rss_before_idle = ResidentKiB();
    std::vector<int> silent;
    for (int i = 0; i < idle; ++i)
      if (int fd = server::testing::SilentConnection(srv.port(), "127.0.0.2"); fd >= 0) silent.push_back(fd);
    WaitUntil([&] { return srv.connections().Open() >= silent.size(); }, std::chrono::seconds(30));
    rss_with_idle = ResidentKiB();
    server::testing::HttpsClient other(srv.port(), ca);
    other.FromAddress("127.0.0.3");
    for (int i = 0; i < 20; ++i) {
      auto start = std::chrono::steady_clock::now();
      if (other.Post("/api/launch", R"({"version":1})").status == 200)
        served_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    for (int fd : silent) close(fd);
    WaitUntil([&] { return srv.connections().Open() == 0; }, std::chrono::seconds(30));
    rss_after_idle = ResidentKiB();
    std::sort(served_ms.begin(), served_ms.end());
    std::cout << "idle connections " << silent.size() << ": RSS " << rss_before_idle / 1024 << " MiB before, "
              << rss_with_idle / 1024 << " MiB with them ("
              << (silent.empty() ? 0.0 : static_cast<double>(rss_with_idle - rss_before_idle) / static_cast<double>(silent.size()))
              << " KiB each), " << rss_after_idle / 1024 << " MiB after they closed\n"
              << "request from another address while they were held: p50 " << Percentile(served_ms, 0.5)
              << " ms, max " << (served_ms.empty() ? 0 : served_ms.back()) << " ms (" << served_ms.size() << "/20 served)\n";
  }

  // Idle TLS connections: the handshake done, no request yet. Held by a helper process, so the
  // resident memory here is the server's alone.
  if (idle_tls > 0) {
    WaitUntil([&] { return srv.connections().Open() == 0; }, std::chrono::seconds(30));
    malloc_trim(0);
    long before = ResidentKiB();
    Helper helper = StartHelper(srv.port(), ca, idle_tls);
    char ready = 0;
    if (helper.pid < 0 || read(helper.from, &ready, 1) != 1 || ready != 'y') {
      std::cerr << "the idle TLS helper did not open its connections\n";
    } else {
      WaitUntil([&] { return srv.connections().Open() >= static_cast<std::size_t>(idle_tls); }, std::chrono::seconds(30));
      long untrimmed = ResidentKiB();
      // What the handshakes freed but the allocator still holds is not what the connections cost.
      malloc_trim(0);
      long with = ResidentKiB();
      std::cout << "idle TLS connections " << idle_tls << ": " << static_cast<double>(untrimmed - before) / idle_tls
                << " KiB each before the allocator hands back freed memory\n";
      std::cout << "idle TLS connections " << idle_tls << ": RSS " << before / 1024 << " MiB before, " << with / 1024
                << " MiB with them (" << static_cast<double>(with - before) / idle_tls << " KiB each)\n";
    }
    if (helper.pid >= 0) {
      close(helper.to);
      close(helper.from);
      waitpid(helper.pid, nullptr, 0);
    }
    WaitUntil([&] { return srv.connections().Open() == 0; }, std::chrono::seconds(30));
  }

  std::vector<unsigned short> ports;
  for (auto& node : nodes) ports.push_back(node->port());
  std::vector<double> node_cpu;
  double process_cpu = 0;
  long rss = 0;
  // Let matchmaking settle, then measure a fixed window.
  auto measure = [&](const std::function<void()>& begin, const std::function<void()>& end) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    node_cpu.clear();
    for (const auto& tasks : node_tasks) node_cpu.push_back(CpuSeconds(tasks));
    rusage usage_before{};
    getrusage(RUSAGE_SELF, &usage_before);
    begin();
    // For whoever takes stack samples of the window (gdb -p): it starts now.
    std::cerr << "window starts" << std::endl;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    end();
    for (std::size_t n = 0; n < node_tasks.size(); ++n) node_cpu[n] = CpuSeconds(node_tasks[n]) - node_cpu[n];
    rusage usage_after{};
    getrusage(RUSAGE_SELF, &usage_after);
    auto rusage_seconds = [](const rusage& u) {
      return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
             static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    process_cpu = rusage_seconds(usage_after) - rusage_seconds(usage_before);
    rss = ResidentKiB();
  };
  ClientResults totals;
  if (load_processes == 0) {
    totals = PlayClients(ports, ca, tokens, think_ms, client_threads, [&](bench::LoadTotals& live) {
      measure([&] { live.measuring = true; }, [&] { live.measuring = false; });
    });
  } else {
    // The clients in processes of their own, each with its share of the tokens: the descriptors
    // of 10,000 clients and of the server's ends do not fit one process.
    std::string port_list;
    for (unsigned short port : ports) port_list += (port_list.empty() ? "" : ",") + std::to_string(port);
    std::vector<ClientProcess> processes;
    for (int k = 0; k < load_processes; ++k) {
      auto token_file = dir / ("tokens-" + std::to_string(k));
      std::ofstream out(token_file);
      for (std::size_t i = static_cast<std::size_t>(k); i < tokens.size(); i += static_cast<std::size_t>(load_processes))
        out << tokens[i] << "\n";
      out.close();
      processes.push_back(StartClientProcess(port_list, ca, token_file.string(), think_ms, client_threads));
      if (processes.back().pid < 0) {
        std::cerr << "cannot start a client process\n";
        return 1;
      }
    }
    auto connect_start = std::chrono::steady_clock::now();
    std::string line;
    for (auto& process : processes)
      if (ReadLine(process.from, line) && line.rfind("connected ", 0) == 0) totals.connected += std::stol(line.substr(10));
    totals.connect_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - connect_start).count();
    auto tell = [&](const char* word) {
      for (auto& process : processes) {
        std::fputs(word, process.to);
        std::fflush(process.to);
      }
    };
    measure([&] { tell("go\n"); }, [&] { tell("stop\n"); });
    for (auto& process : processes) {
      if (!ReadLine(process.from, line) || line.rfind("results ", 0) != 0) {
        std::cerr << "a client process gave no results\n";
        ++totals.failures;
        continue;
      }
      std::istringstream fields(line.substr(8));
      long connected = 0, won = 0, ended = 0, errors = 0, failures = 0;
      double connect_s = 0;
      std::size_t count = 0;
      fields >> connected >> won >> ended >> errors >> failures >> connect_s >> count;
      totals.won += won;
      totals.ended += ended;
      totals.errors += errors;
      totals.failures += failures;
      for (std::size_t i = 0; i < count && ReadLine(process.from, line); ++i) totals.samples.push_back(std::stod(line));
    }
    for (auto& process : processes) {
      std::fclose(process.to);
      std::fclose(process.from);
      waitpid(process.pid, nullptr, 0);
    }
  }
  std::vector<double>& samples = totals.samples;
  std::sort(samples.begin(), samples.end());
  // Memory once every client has gone (the client side's too) and a server tick has run.
  for (auto& node : nodes) WaitUntil([&] { return node->connections().Open() == 0; }, std::chrono::seconds(30));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  long rss_after_clients = ResidentKiB();
  for (auto& node : nodes) node->Stop();
  nodes.clear();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);

  std::cout << "nodes " << node_count << (options.bus.empty() ? "" : " on one bus") << ", clients " << clients
            << " (connected " << totals.connected << " in " << totals.connect_s << " s"
            << (load_processes > 0 ? ", from " + std::to_string(load_processes) + " client processes" : std::string())
            << "), think "
            << think_ms << " ms, window " << seconds << " s\n"
            << "matches/s " << static_cast<double>(totals.won) / seconds << "  (ended "
            << totals.ended << ")\n"
            << "submits/s " << static_cast<double>(samples.size()) / seconds << "\n"
            << "submit->submitted ms: p50 " << Percentile(samples, 0.50) << "  p90 " << Percentile(samples, 0.90)
            << "  p99 " << Percentile(samples, 0.99) << "  max " << (samples.empty() ? 0 : samples.back()) << "\n"
            << "error-queue answers " << totals.errors << ", transport failures " << totals.failures
            << ", process RSS " << rss / 1024 << " MiB, " << rss_after_clients / 1024 << " MiB after they left\n";
  double servers_cpu = 0;
  for (std::size_t n = 0; n < node_cpu.size(); ++n) {
    servers_cpu += node_cpu[n];
    std::cout << "node " << n << " CPU " << node_cpu[n] / seconds << " cores\n";
  }
  if (load_processes == 0)
    std::cout << "clients CPU " << (process_cpu - servers_cpu) / seconds << " cores (process " << process_cpu / seconds
              << ", " << std::thread::hardware_concurrency() << " cores in the machine)\n";
  return totals.connected == clients && totals.failures == 0 ? 0 : 1;
}
