/*
 * Runs a real HAProxy process on loopback for one test. Start picks a port per front, writes the
 * configuration into a new temporary directory, spawns the program with its output sent to a log
 * there, and polls until every front port accepts. The object owns process and directory, so its
 * destructor cleans up even when Start gives up halfway.
 */
#include "support/haproxy_front.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/random.h"

extern char** environ;

namespace wordgame::server::testing {

namespace {
// Binding to port 0 lets the kernel pick an unused port, which getsockname reads back. The socket
// is closed again so that HAProxy can bind that number.
int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

bool Accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}
}  // namespace

std::string HaproxyFront::Program() {
  for (const char* path : {"/usr/sbin/haproxy", "/usr/bin/haproxy"})
    if (access(path, X_OK) == 0) return path;
  return {};
}

std::string HaproxyFront::Config(const std::vector<std::vector<HaproxyBackend>>& orders, const std::string& balance,
                                 const std::vector<int>& ports) {
  std::ostringstream c;
  c << "global\n"
       "  maxconn 4096\n"
       "defaults\n"
       "  mode tcp\n"
       "  timeout connect 2s\n"
       "  timeout client 1h\n"
       "  timeout server 1h\n"
       "  timeout tunnel 1h\n"
       "  option redispatch\n"
       "  retries 3\n";
  // Each order gets its own frontend and backend: orders {a, b} and {b, a} give game0 on ports[0]
  // with a listed first, and game1 on ports[1] with b first. There must be a port for every order.
  for (std::size_t i = 0; i < orders.size(); ++i) {
    // With checks every 250 ms and fall 2, a dead node is marked down after two failures, roughly
    // half a second. shutdown-sessions then cuts its open connections, which the 1h timeouts would
    // otherwise let linger.
    c << "frontend game" << i << "\n"
      << "  bind 127.0.0.1:" << ports[i] << "\n"
      << "  default_backend nodes" << i << "\n"
      << "backend nodes" << i << "\n"
      << "  balance " << balance << "\n"
      << "  option httpchk GET /readyz\n"
         "  http-check expect status 200\n"
         "  default-server inter 250ms fall 2 rise 2 on-marked-down shutdown-sessions maxconn 1000\n";
    for (const auto& node : orders[i])
      c << "  server " << node.name << " 127.0.0.1:" << node.port << " check port " << node.admin_port << "\n";
  }
  return c.str();
}

std::unique_ptr<HaproxyFront> HaproxyFront::Start(const std::vector<HaproxyBackend>& nodes, const std::string& balance,
                                                 std::string* error) {
  return Start(std::vector<std::vector<HaproxyBackend>>{nodes}, balance, error);
}

std::unique_ptr<HaproxyFront> HaproxyFront::Start(const std::vector<std::vector<HaproxyBackend>>& orders,
                                                 const std::string& balance, std::string* error) {
  std::unique_ptr<HaproxyFront> front(new HaproxyFront());
  front->dir_ = std::filesystem::temp_directory_path() / ("wordgame-haproxy-" + SecretHex(6));
  std::filesystem::create_directories(front->dir_);
  for (std::size_t i = 0; i < orders.size(); ++i) front->ports_.push_back(FreeLoopbackPort());
  const auto config = front->dir_ / "haproxy.cfg";
  std::ofstream(config) << Config(orders, balance, front->ports_);
  const std::string program = Program();
  const auto log = front->dir_ / "haproxy.log";
  // -db: in the foreground, so the test owns the process and its end.
  std::vector<std::string> args = {program, "-db", "-f", config.string()};
  // The pointers lead into the strings of args, so args must not change before the spawn; a null
  // pointer ends the list.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  int spawned = posix_spawn(&front->pid_, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    front->pid_ = -1;
    if (error) *error = "cannot start " + program;
    return nullptr;
  }
  // Up when its ports accept, within 10 s.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto accepting = [&] {
    for (int port : front->ports_)
      if (!Accepts(port)) return false;
    return true;
  };
  while (!accepting()) {
    int status = 0;
    // WNOHANG gives 0 while the child runs. Its pid means it has ended and been reaped, so pid_ is
    // cleared to keep the destructor from signalling a number that may by then belong to another
    // process.
    if (waitpid(front->pid_, &status, WNOHANG) == front->pid_) {
      front->pid_ = -1;
      if (error) *error = "haproxy ended: " + front->Log();
      return nullptr;
    }
    if (std::chrono::steady_clock::now() >= until) {
      // The log is read before the return destroys front and its directory. pid_ stays set, so the
      // destructor also stops the process that is still running.
      if (error) *error = "haproxy did not listen within 10 s: " + front->Log();
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return front;
}

std::string HaproxyFront::Log() const {
  std::ifstream in(dir_ / "haproxy.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

HaproxyFront::~HaproxyFront() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting reaps the child and ensures it has stopped using the directory before that is
    // removed.
    waitpid(pid_, &status, 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace wordgame::server::testing
