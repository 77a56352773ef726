/*
 * Builds, runs and stops one node of the game server. Create opens the database, then builds the
 * stores, the dictionary, the bus and the services in the order they depend on each other, takes
 * up matches left open and loads the TLS certificate. Start opens the listeners, then starts the
 * tick thread and the I/O threads, which all share one io_context. An accepted socket passes the
 * connection limiter and becomes an HttpSession, while the tick thread refreshes the settings and
 * drives the game and the router. Stop joins those threads before it drains the router and flushes
 * the writer.
 */
#include "app/server.h"

#include <sched.h>

#include <algorithm>

#include <boost/asio/strand.hpp>
#include <filesystem>
#include <fstream>

#include <malloc.h>
#include <sys/resource.h>

#include "bus/local_bus.h"
#include "bus/redis_bus.h"
#include "core/random.h"
#include "net/certificates.h"
#include "net/http_session.h"
#include "store/schema.h"

namespace wordgame::server {

namespace {
// The cores this process may run on: under taskset or a container's CPU set that is fewer than
// the machine has, and one I/O thread per core is the default.
int UsableCores() {
  // If the call fails, hardware_concurrency stands in. That may be 0 when the count is unknown,
  // which Start covers by using at least two threads.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}
}  // namespace

namespace asio = boost::asio;

// Only takes in its arguments; the steps that can fail are in Create, which can return an error.
Server::Server(const ServerOptions& options, const Clock& clock, Log& log)
    : options_(options), clock_(clock), log_(log) {}

// Also runs when Create gives up halfway, so Stop has to cope with members that were not built
// yet.
Server::~Server() { Stop(); }

std::string DatabaseTarget(const std::string& data_dir, const std::string& database) {
  return database.empty() ? data_dir + "/wordgame.db" : database;
}

namespace {
// The node's name: given, or kept in the data directory so a restart comes back as itself.
Result<std::string> NodeName(const ServerOptions& options) {
  // The first source that has a name wins: the --node flag, the fixed "local" when there is no bus
  // and so no other node to tell apart, the file, and last a new name.
  if (!options.node.empty()) return options.node;
  if (options.bus.empty()) return std::string("local");
  std::string path = options.data_dir + "/node-name";
  std::string name;
  // A missing file and an empty first line both leave the name empty, and a new one is made.
  if (std::ifstream in(path); in) std::getline(in, name);
  if (!name.empty()) return name;
  // The new name goes to the file because TakeUpOpenMatches compares it with the holders stored
  // beside the matches: under another name the node would not know its earlier matches as its own.
  name = "node-" + SecretHex(4);
  std::ofstream out(path, std::ios::trunc);
  out << name << "\n";
  if (!out) return Error{"cannot write " + path};
  return name;
}
}  // namespace

// The order of the steps matters: the stores need db_, WireServices needs the stores, the
// dictionary and the bus, and taking up matches needs the game that WireServices builds. An error
// on the way destroys the half-built server.
Result<std::unique_ptr<Server>> Server::Create(const ServerOptions& options, const Clock& clock, Log& log) {
  if (options.data_dir.empty()) return Error{"--data-dir is required"};
  std::error_code fs_error;
  std::filesystem::create_directories(options.data_dir, fs_error);
  if (fs_error) return Error{"cannot create " + options.data_dir + ": " + fs_error.message()};
  auto certs = EnsureCertificates(options.data_dir);
  if (!certs) return certs.error();
  auto db = Database::Open(DatabaseTarget(options.data_dir, options.database), options.database_pool);
  if (!db) return db.error();
  auto schema = CreateSchema(*db.value());
  if (!schema) return schema.error();

  std::unique_ptr<Server> server(new Server(options, clock, log));
  server->db_ = std::move(db.value());
  if (auto stores = server->OpenStores(); !stores) return stores.error();
  if (auto words = server->LoadDictionary(); !words) return words.error();
  if (auto bus = server->JoinBus(); !bus) return bus.error();
  server->WireServices();
  if (auto taken = server->TakeUpOpenMatches(); !taken)
    log.Error("cannot take up the matches left open: " + taken.error().message);
  if (auto tls = server->LoadTls(); !tls) return tls.error();
  return server;
}

Result<void> Server::OpenStores() {
  settings_ = std::make_unique<Settings>(*db_);
  // Overrides go in before any other part reads a setting, and one that is refused stops the
  // start.
  for (const auto& [key, value] : options_.overrides) {
    auto set = settings_->SetOverride(key, value);
    if (!set) return set.error();
  }
  accounts_ = std::make_unique<AccountStore>(*db_);
  auth_codes_ = std::make_unique<AuthCodeStore>(*db_);
  catalog_ = std::make_unique<CatalogStore>(*db_);
  if (auto seeded = catalog_->Seed(); !seeded) return Error{"cannot fill the catalogue: " + seeded.error().message};
  leaderboard_ = std::make_unique<LeaderboardStore>(*db_);
  records_ = std::make_unique<MatchRecords>(*db_);
  held_ = std::make_unique<HeldNotices>(*db_);
  writer_ = std::make_unique<BackgroundWriter>(*db_, options_.data_dir + "/wordgame.db", log_);
  news_ = std::make_unique<NewsStore>(*db_);
  return {};
}

Result<void> Server::LoadDictionary() {
  dictionary_ = Dictionary::Load(options_.dictionary_path, options_.answers);
  // A missing system list is only logged, but without answer words the server does not start.
  if (dictionary_.Answers().empty()) return Error{"no usable answer words"};
  log_.Line("dictionary: " + std::to_string(dictionary_.Guesses().size()) + " guess words (" +
            (dictionary_.from_system_list() ? "system list" : "curated list only") + "), " +
            std::to_string(dictionary_.Answers().size()) + " answers");
  return {};
}

// Without --bus a LocalBus takes the place of Redis, so the services use one interface either way.
// A Redis bus that can't be created stops the start.
Result<void> Server::JoinBus() {
  auto node = NodeName(options_);
  if (!node) return Error{node.error().message};
  if (options_.bus.empty()) {
    bus_ = std::make_unique<LocalBus>(node.value(), broker_);
    return {};
  }
  auto bus = RedisBus::Create(options_.bus, node.value(), broker_, log_);
  if (!bus) return Error{bus.error().message};
  bus_ = std::move(bus.value());
  return {};
}

// Built from the bottom up: the outbox takes the writer and the bus, the game takes the outbox,
// the router takes all of these. The callbacks hold raw pointers to objects this Server owns, so
// none may be called after its target is gone.
void Server::WireServices() {
  records_->UseWriter(writer_.get());
  db_->TimeRoundTrips(&metrics_.database_round_trip);
  bus_->TimeRoundTrips(&metrics_.redis_round_trip);
  writer_->CountGroupSizes(&metrics_.group_commit_rows);
  broker_.OnPresence([bus = bus_.get()](AccountId player, bool arrived) {
    arrived ? bus->PlayerArrived(player) : bus->PlayerLeft(player);
  });
  // Outcomes are recorded beside each other, as many at once as the database has connections
  // (SQLite has one).
  int unit_threads = db_->dialect() == SqlDialect::Sqlite ? 1 : std::clamp(options_.database_pool, 1, 16);
  // A pool of 8 gives 8 threads, a pool of 64 is cut to 16, and SQLite gets 1 whatever the pool
  // is.
  outbox_ = std::make_unique<CommitOrderedOutbox>(*writer_, *bus_, unit_threads);
  game_ = std::make_unique<GameService>(GameDeps{*db_, *accounts_, *records_, *leaderboard_, *settings_, dictionary_,
                                                 clock_, random_, log_, *outbox_, *bus_, *held_, &metrics_});
  router_ = std::make_unique<CommandRouter>(*game_, *bus_, *outbox_, clock_, log_);
  bus_->OnCommand([router = router_.get()](const std::string& command) { router->Forwarded(command); });
  bus_->OnDeliveredFromElsewhere([router = router_.get()](AccountId player, Queue queue, const std::string& body) {
    router->DeliveredFromElsewhere(player, queue, body);
  });
  // After a lost connection to the bus the game records its matches there again; TakeUpOpenMatches
  // relies on this when its own HoldAgain fails.
  bus_->OnReconnect([game = game_.get()] { return game->HoldAgain(); });
  rest_ = std::make_unique<RestApi>(RestDeps{*accounts_, *auth_codes_, *catalog_, *leaderboard_, *records_, *news_,
                                             *settings_, clock_, log_, *db_});
}

Result<void> Server::LoadTls() {
  auto paths = CertificatesIn(options_.data_dir);
  boost::system::error_code ec;
  tls_.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                   asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1 |
                   asio::ssl::context::single_dh_use, ec);
  SSL_CTX_set_min_proto_version(tls_.native_handle(), TLS1_2_VERSION);
  // An idle TLS connection gives its record buffers back until it reads or writes again.
  SSL_CTX_set_mode(tls_.native_handle(), SSL_MODE_RELEASE_BUFFERS);
  // The chain goes first: OpenSSL compares a private key with the certificate already loaded, so a
  // key that doesn't belong to it is reported here and not at the first handshake.
  tls_.use_certificate_chain_file(paths.server_chain, ec);
  if (!ec) tls_.use_private_key_file(paths.server_key, asio::ssl::context::pem, ec);
  if (ec) return Error{"cannot load the server certificate: " + ec.message()};
  return {};
}

namespace {
// FILE gets TEXT by a rename, so a reader never sees it half-written.
Result<void> WriteAtomically(const std::string& file, const std::string& text) {
  // The temporary file lies beside the target, because a rename replaces a file in one step only
  // within one file system.
  std::string temp = file + ".tmp";
  {
    // The inner block closes the stream, which flushes it, before the rename makes the file
    // visible under its final name.
    std::ofstream out(temp, std::ios::trunc);
    out << text;
    if (!out) return Error{"cannot write " + file};
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) return Error{"cannot write " + file + ": " + ec.message()};
  return {};
}
}  // namespace

// Call once, after Create. Connections can queue in the system from listen() on, but no handler
// runs until the threads at the end call io_.run().
Result<void> Server::Start() {
  boost::system::error_code ec;
  // Takes a numeric IPv4 or IPv6 address only; a host name such as "localhost" is refused.
  auto address = asio::ip::make_address(options_.listen, ec);
  if (ec) return Error{"bad --listen address " + options_.listen};
  asio::ip::tcp::endpoint endpoint(address, options_.port);
  // The strand keeps the acceptor's handlers from running on two I/O threads at once.
  acceptor_ = std::make_unique<asio::ip::tcp::acceptor>(asio::make_strand(io_));
  // Each step runs only if the one before worked, so ec still holds the first failure when the
  // message is made.
  acceptor_->open(endpoint.protocol(), ec);
  // Lets a restarted server bind its port while connections of the last run are still in
  // TIME_WAIT.
  if (!ec) acceptor_->set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_->bind(endpoint, ec);
  if (!ec) acceptor_->listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return Error{"cannot listen on " + options_.listen + ":" + std::to_string(options_.port) + ": " + ec.message()};
  // Asked of the socket, not taken from the options: with --port 0 the system has chosen the
  // number.
  port_ = acceptor_->local_endpoint().port();
  // The admin port first: whoever reads the port file finds the admin port file in place.
  if (auto admin = StartAdmin(); !admin) return admin.error();
  // Written only after listen(), so whoever finds the file can connect to the port in it.
  if (!options_.port_file.empty()) {
    if (auto written = WriteAtomically(options_.port_file, std::to_string(port_) + "\n"); !written)
      return written.error();
  }
  // A soft limit of 1024 descriptors leaves 960 for connections. With no limit, or one of 64 or
  // less, descriptor_limit_ is not set here.
  rlimit files{};
  constexpr rlim_t kReservedDescriptors = 64;
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY && files.rlim_cur > kReservedDescriptors)
    descriptor_limit_ = static_cast<std::size_t>(files.rlim_cur - kReservedDescriptors);
  auto limits = Limits();
  log_.Line("connections: at most " + std::to_string(limits.total) + ", " + std::to_string(limits.per_address) +
            " per address");
  // Comes before the threads on purpose: the pending accept is work that keeps io_.run() from
  // returning at once.
  Accept();
  // With auto_tick off no tick thread exists, and the owner has to call Tick itself.
  if (options_.auto_tick) tick_thread_ = std::thread([this] { RunTicks(); });
  int threads = options_.threads > 0 ? options_.threads : std::max(2, UsableCores());
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { io_.run(); });
  log_.Line("listening on " + options_.listen + ":" + std::to_string(port_));
  return {};
}

void Server::Accept() {
  // Each connection gets its own strand, so its handlers never overlap, while different
  // connections run in parallel on the I/O threads.
  acceptor_->async_accept(asio::make_strand(io_), [this](boost::system::error_code ec, asio::ip::tcp::socket socket) {
    // The accept was cancelled, as happens when the acceptor is closed, so no new one is started.
    if (ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors or similar: try again shortly instead of spinning on the error.
      auto retry = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(50));
      // The handler holds the timer's shared_ptr; without it the timer would be destroyed on
      // return and the wait cancelled.
      retry->async_wait([this, retry](boost::system::error_code wait_ec) {
        if (!wait_ec && !stopped_) Accept();
      });
      return;
    }
    Admit(std::move(socket));
    Accept();
  });
}

// Worked out anew for each connection, so a changed setting applies to the next one without a
// restart. A setting below 1 counts as 1. With connections.max at 5000 and 960 usable descriptors
// the total is 960.
ConnectionLimits Server::Limits() const {
  auto setting = [&](const char* key) {
    double value = settings_->Number(key);
    return value >= 1 ? static_cast<std::size_t>(value) : std::size_t{1};
  };
  ConnectionLimits limits{setting("connections.max"), setting("connections.per.address.max")};
  // Each connection is one descriptor; the listener, the database and the log need a few more.
  if (descriptor_limit_ > 0) limits.total = std::min(limits.total, descriptor_limit_);
  return limits;
}

void Server::Admit(asio::ip::tcp::socket socket) {
  boost::system::error_code ec;
  // Fails when the client has already gone; the socket then closes as it goes out of scope.
  auto peer = socket.remote_endpoint(ec);
  if (ec) return;
  // The slot is this connection's place under the caps. It moves into the session below, so it
  // stays taken after this method returns.
  auto slot = limiter_.Admit(peer.address(), Limits());
  if (!slot) {
    // Refused before any TLS work: the client learns at once instead of waiting.
    socket.close(ec);
    return;
  }
  // Small messages go out at once instead of waiting to be joined with later ones. If the option
  // can't be set, the connection still works.
  socket.set_option(asio::ip::tcp::no_delay(true), ec);
  // The setting is in seconds and is held between 0.05 and 600 before the conversion: 10 gives
  // 10000 ms, and 0 gives 50 ms, not an instant timeout.
  auto wait = std::chrono::milliseconds(
      static_cast<long long>(std::clamp(settings_->Number("connections.first.bytes.seconds"), 0.05, 600.0) * 1000));
  // No pointer to the session is kept here, so it has to stay alive through its own pending
  // operations.
  std::make_shared<HttpSession>(std::move(socket), tls_,
                                SessionServices{*rest_, *accounts_, *router_, broker_, log_, metrics_}, std::move(*slot),
                                wait, ++next_connection_id_)
      ->Run();
}

// The settings come first, so the rest of the tick already works with the new values.
void Server::Tick() {
  settings_->Refresh();
  GiveMemoryBack();
  auto now = std::chrono::steady_clock::now();
  if (now >= next_refusal_report_) {
    // One line a few seconds at most, however many connections a flood brings.
    if (auto refused = limiter_.TakeRefused(); refused > 0)
      log_.Warn("refused " + std::to_string(refused) + " connections over the caps");
    next_refusal_report_ = now + std::chrono::seconds(5);
  }
  game_->Tick();
  router_->Tick();
}

// Without --admin-listen this does nothing and succeeds. The listener runs on the same io_context
// as the game, so its handlers share the I/O threads.
Result<void> Server::StartAdmin() {
  if (options_.admin_listen.empty()) return {};
  auto endpoint = ParseListenAddress(options_.admin_listen);
  if (!endpoint) return endpoint.error();
  admin_ = std::make_unique<AdminListener>(
      io_, AdminHandlers{[this] { return Readiness(); }, [this] { return metrics_.Render(Gauges()); }});
  if (auto listening = admin_->Listen(endpoint.value()); !listening) return listening.error();
  if (!options_.admin_port_file.empty()) {
    if (auto written = WriteAtomically(options_.admin_port_file, std::to_string(admin_->port()) + "\n"); !written)
      return written.error();
  }
  log_.Line("health and metrics on http://" + endpoint.value().address().to_string() + ":" +
            std::to_string(admin_->port()) + "/");
  return {};
}

AdminAnswer Server::Readiness() {
  // Ready when a statement runs on the store and the bus answers for this node.
  std::string problems;
  {
    // The block frees the database lock before the bus is asked, so a slow bus doesn't hold up
    // those waiting for the database.
    auto lock = db_->Lock();
    if (!db_->Prepare(lock, "SELECT 1").Run()) problems += "database: " + Printable(db_->LastError()) + "\n";
  }
  if (bus_->Shared()) {
    // Only a failed call makes the node unready; an answer of "not alive" does not.
    auto alive = bus_->NodeAlive(bus_->node());
    if (!alive) problems += "bus: " + Printable(alive.error().message) + "\n";
  }
  if (!problems.empty()) return {503, "text/plain; charset=utf-8", problems};
  return {200, "text/plain; charset=utf-8", "ready\n"};
}

// The two counts are read one after the other, so realtime may exceed open for a moment; the max
// keeps http from going negative. With 120 open and 80 realtime, http is 40.
std::vector<Gauge> Server::Gauges() {
  double open = static_cast<double>(limiter_.Open());
  double realtime = static_cast<double>(broker_.Sessions());
  return {
      {"wordgame_connections", "Open connections by state (http also counts those still in the TLS handshake).",
       {{"state=\"realtime\"", realtime}, {"state=\"http\"", std::max(0.0, open - realtime)}}},
      {"wordgame_matches_live", "Matches held in this node's memory.", {{"", static_cast<double>(game_->LiveMatches())}}},
      {"wordgame_players_waiting", "Players waiting for a rival.", {{"", static_cast<double>(game_->Waiting())}}},
  };
}

Result<void> Server::TakeUpOpenMatches() {
  // Alone, every open match is this node's from its last run. With other nodes, this node takes
  // up only the matches it held before its restart; those recorded without a node and those of
  // nodes without a heartbeat are ended; a live node's matches are its own.
  if (auto counted = held_->CountStored(); !counted) return counted;
  // Matches in own are carried on if the game accepts them; those in ending are closed with a
  // refund.
  std::vector<MatchId> own, ending;
  // Without a holder this asks for the open matches whoever held them, which is right only when no
  // other node shares the database.
  auto add = [&](std::vector<MatchId>& to, const std::optional<std::string>& holder) -> Result<void> {
    auto ids = records_->OpenMatches(holder);
    if (!ids) return Error{ids.error().message};
    to.insert(to.end(), ids.value().begin(), ids.value().end());
    return {};
  };
  if (!bus_->Shared()) {
    if (auto added = add(own, std::nullopt); !added) return added;
  } else {
    auto holders = records_->OpenMatchHolders();
    if (!holders) return Error{holders.error().message};
    for (const auto& holder : holders.value()) {
      // The bus is not asked about this node or an empty holder. If the question fails for another
      // node, neither branch below applies and its matches stay as they are: ending them could
      // refund players who are still playing.
      auto alive = holder == bus_->node() || holder.empty() ? Result<bool>(false) : bus_->NodeAlive(holder);
      Result<void> added;
      if (holder == bus_->node())
        added = add(own, holder);
      else if (alive && !alive.value())
        added = add(ending, holder);
      if (!added) return added;
    }
  }
  std::size_t taken = 0;
  // A match the game can't take up moves over to ending, so it doesn't stay open with nobody
  // running it.
  for (MatchId id : own) {
    if (game_->TakeUpAfterRestart(id))
      ++taken;
    else
      ending.push_back(id);
  }
  if (taken > 0) {
    log_.Line("took up " + std::to_string(taken) + " matches held before the restart");
    if (bus_->Shared() && !game_->HoldAgain()) log_.Line("bus: the matches taken up are not recorded there yet");
  }
  std::size_t ended = 0;
  // An error stops the loop: matches already ended stay ended, the rest stay open, and Create logs
  // the error but still starts the server.
  for (MatchId id : ending) {
    auto seats = held_->EndUntakeable(id, clock_.Now());
    if (!seats) return Error{"cannot end match " + std::to_string(id) + ": " + seats.error().message};
    ++ended;
    for (const auto& seat : seats.value())
      log_.Warn("match ended: player refunded " + std::to_string(seat.refund) + " gold, told on return",
                {.match = id, .player = seat.account});
  }
  if (ended > 0) log_.Line("closed " + std::to_string(ended) + " matches left open that cannot be taken up; fees refunded");
  return {};
}

void Server::GiveMemoryBack() {
  // The allocator keeps what closed connections freed; once many have closed, it is handed back
  // to the system, so a burst of connections does not leave the server large for good.
  std::size_t open = limiter_.Open();
  // Both conditions must hold. A peak of 1000 with 400 open trims and makes 400 the new peak; a
  // peak of 300 with 100 open does not, as only 200 have closed. Resetting the peak keeps the next
  // ticks from trimming again.
  connections_peak_ = std::max(connections_peak_, open);
  if (connections_peak_ - open >= 256 && open < connections_peak_ / 2) {
    malloc_trim(0);
    connections_peak_ = open;
  }
}

void Server::RunTicks() {
  std::unique_lock lock(tick_mutex_);
  // wait_for returns false when 100 ms pass, which runs a tick, and true once Stop sets the flag.
  // The wait starts after the tick, so a tick of 30 ms makes a round of about 130 ms.
  while (!tick_wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return ticks_stopping_; })) {
    // Tick runs without the lock, so Stop can set its flag while a tick is still going.
    lock.unlock();
    // An exception that left the thread function would end the whole process; this way one bad
    // tick is counted and logged, and the next one runs.
    try {
      Tick();
    } catch (const std::exception& e) {
      metrics_.errors.Add("internal");
      log_.Error(std::string("tick: internal error: ") + e.what());
    }
    lock.lock();
  }
}

// Later calls return at once, so main can call it and the destructor can call it again. It joins
// the tick and I/O threads, so it must not be called from one of them.
void Server::Stop() {
  if (stopped_) return;
  stopped_ = true;
  {
    // Set under the mutex, so the tick thread can't miss the wake-up between testing the flag and
    // going to sleep.
    std::lock_guard lock(tick_mutex_);
    ticks_stopping_ = true;
  }
  tick_wake_.notify_all();
  if (tick_thread_.joinable()) tick_thread_.join();
  asio::post(io_, [this] {
    boost::system::error_code ec;
    if (acceptor_) acceptor_->close(ec);
    if (admin_) admin_->Close();
  });
  // Makes every io_.run() return without waiting for open connections; handlers still queued are
  // not run.
  io_.stop();
  // After these joins no session handler is running, so the steps below have the router and the
  // writer without the I/O threads.
  for (auto& thread : threads_)
    if (thread.joinable()) thread.join();
  threads_.clear();
  // No more commands from other nodes; what waits behind the last rows is delivered while the
  // broker and the bus still exist.
  if (bus_) bus_->StopListening();
  // Drained before the flush, so rows these last commands leave with the writer are still covered
  // by it.
  if (router_) router_->DrainForwarded();
  if (writer_) writer_->Flush();
  log_.Line("stopped");
}

}  // namespace wordgame::server
