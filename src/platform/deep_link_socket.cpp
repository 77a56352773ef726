/*
 * Passes a link from one process to another over a Unix stream socket. The sending side connects,
 * writes one line and waits for the answer line; the listening side runs a thread that polls the
 * listening socket and a wake pipe and serves one connection at a time. Both sides share the line
 * helpers and the link check, so they agree on framing and length. A starting listener first uses
 * the sending side to ask whether another game already answers.
 */
#include "platform/deep_link_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace wordgame {
namespace {

// Longest single wait for the peer to become readable or writable; it starts afresh with each
// wait.
constexpr int kConnectionMillis = 2000;

Result<sockaddr_un> addressOf(const std::filesystem::path& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = socket.string();
  // The terminating zero needs room too: on Linux sun_path holds 108 bytes, so 107 characters fit
  // and 108 are refused.
  if (text.empty() || text.size() >= sizeof(address.sun_path))
    return fail("deep-link socket path \"" + text + "\" is empty or too long");
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Waits until `fd` is ready for `events` or the time is up.
bool waitFor(int fd, short events, int millis) {
  pollfd entry{fd, events, 0};
  int ready = 0;
  do {
    ready = ::poll(&entry, 1, millis);
  } while (ready < 0 && errno == EINTR);
  // poll also reports a hang-up or an error as ready; the recv or send that follows then returns
  // the failure.
  return ready > 0;
}

// Reads up to and without "\n", at most `limit` bytes, within the time limit.
Result<std::string> readLine(int fd, std::size_t limit) {
  std::string line;
  char buffer[512];
  while (true) {
    if (!waitFor(fd, POLLIN, kConnectionMillis)) return fail("no line in time");
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return fail("connection closed before the end of the line");
    line.append(buffer, static_cast<std::size_t>(got));
    if (auto end = line.find('\n'); end != std::string::npos) {
      line.resize(end);
      return line;
    }
    // Reached only while no newline has come, so a peer that never ends its line cannot make the
    // string grow without bound.
    if (line.size() > limit) return fail("line longer than " + std::to_string(limit) + " bytes");
  }
}

bool sendAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    if (!waitFor(fd, POLLOUT, kConnectionMillis)) return false;
    // Without MSG_NOSIGNAL a peer that has closed its end would raise SIGPIPE, which by default
    // ends the process.
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::filesystem::path defaultDeepLinkSocket() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime != '/') return {};
  return std::filesystem::path(runtime) / "wordgame-deeplink.sock";
}

// A newline counts as a control character, so an accepted link cannot end its line early.
Result<void> checkDeepLinkText(const std::string& url) {
  if (url.empty()) return fail("empty link");
  if (url.size() > kMaxDeepLinkBytes) return fail("link longer than " + std::to_string(kMaxDeepLinkBytes) + " bytes");
  for (char c : url) {
    // Plain char may be signed: the UTF-8 byte 0xD8 would then read as -40 and be refused as below
    // 0x20. As unsigned it is 216 and passes.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return fail("link contains a control character");
  }
  return {};
}

Result<bool> handDeepLinkOff(const std::filesystem::path& socket, const std::string& url) {
  if (auto valid = checkDeepLinkText(url); !valid.ok()) return valid.error();
  auto address = addressOf(socket);
  if (!address.ok()) return address.error();
  Fd connection{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (connection.fd < 0) return fail(errnoText("socket"));
  if (::connect(connection.fd, reinterpret_cast<const sockaddr*>(&address.value()), sizeof(sockaddr_un)) != 0) {
    // No socket file, or a file with no listener behind it: nobody took the link, which is an
    // answer and not an error.
    if (errno == ENOENT || errno == ECONNREFUSED) return false;
    return fail(errnoText("connect"));
  }
  if (!sendAll(connection.fd, url + "\n")) return fail("the running game did not take the link");
  auto answer = readLine(connection.fd, 16);
  if (!answer.ok()) return fail("the running game did not confirm: " + answer.error().message);
  if (answer.value() != "ok") return fail("the running game refused the link: " + answer.value().substr(0, 64));
  return true;
}

Result<std::unique_ptr<DeepLinkListener>> DeepLinkListener::listen(const std::filesystem::path& socket,
                                                                   std::function<void(std::string)> onLink,
                                                                   LineSink log) {
  auto address = addressOf(socket);
  if (!address.ok()) return address.error();
  // A socket file nobody listens on is left from a process that ended; one somebody listens on
  // belongs to a running game, which keeps it.
  auto probe = handDeepLinkOff(socket, "probe:");
  if (probe.ok() && probe.value()) return fail("another game already listens on " + socket.string());
  std::unique_ptr<DeepLinkListener> listener(new DeepLinkListener());
  listener->path_ = socket;
  listener->onLink_ = std::move(onLink);
  listener->log_ = std::move(log);
  struct stat existing {};
  // lstat looks at the path itself, so a symbolic link to a socket is refused too. listenFd_ is
  // still -1 here, which keeps the destructor from unlinking the file.
  if (::lstat(socket.c_str(), &existing) == 0) {
    // Only a socket is ever removed: a mistyped path must not cost the user a file.
    if (!S_ISSOCK(existing.st_mode)) return fail(socket.string() + " exists and is not a socket");
    ::unlink(socket.c_str());
  }
  listener->listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener->listenFd_ < 0) return fail(errnoText("socket"));
  if (::bind(listener->listenFd_, reinterpret_cast<const sockaddr*>(&address.value()), sizeof(sockaddr_un)) != 0)
    return fail(errnoText("bind"));
  // Nobody can connect before listen(), so the mode is set before the first connection.
  if (::chmod(socket.c_str(), 0600) != 0) return fail(errnoText("chmod"));
  if (::listen(listener->listenFd_, 4) != 0) return fail(errnoText("listen"));
  if (::pipe2(listener->wakeFd_, O_CLOEXEC) != 0) return fail(errnoText("pipe"));
  // Started last, when the fields it reads are set. The raw pointer stays valid because moving the
  // unique_ptr leaves the object in place and the destructor joins the thread.
  listener->thread_ = std::thread([raw = listener.get()] { raw->run(); });
  return listener;
}

DeepLinkListener::~DeepLinkListener() {
  // After a failed listen() there is no thread to stop. The join waits for a connection being
  // served, so the listener must not be destroyed from inside onLink, which runs on that thread.
  if (thread_.joinable()) {
    const char stop = 's';
    (void)!::write(wakeFd_[1], &stop, 1);
    thread_.join();
  }
  for (int fd : {listenFd_, wakeFd_[0], wakeFd_[1]})
    if (fd >= 0) ::close(fd);
  if (listenFd_ >= 0) ::unlink(path_.c_str());
}

void DeepLinkListener::run() {
  while (true) {
    pollfd entries[2] = {{listenFd_, POLLIN, 0}, {wakeFd_[0], POLLIN, 0}};
    if (::poll(entries, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Checked before the listening socket, so a stop wins over a waiting connection.
    if (entries[1].revents != 0) return;
    if ((entries[0].revents & POLLIN) == 0) continue;
    Fd connection{::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC)};
    if (connection.fd >= 0) serve(connection.fd);
  }
}

void DeepLinkListener::serve(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
    if (log_) log_("Deep link refused: the sender is another user");
    return;
  }
  auto line = readLine(connection, kMaxDeepLinkBytes);
  if (!line.ok()) {
    if (log_) log_("Deep link refused: " + line.error().message);
    return;
  }
  if (line.value() == "probe:") {  // a starting game checking whether this one runs
    sendAll(connection, "ok\n");
    return;
  }
  if (auto valid = checkDeepLinkText(line.value()); !valid.ok()) {
    if (log_) log_("Deep link refused: " + valid.error().message);
    sendAll(connection, "refused\n");
    return;
  }
  // The answer follows the callback, so a slow onLink keeps the sender waiting; past its time
  // limit the sender reports an error although the link was taken.
  onLink_(line.value());
  sendAll(connection, "ok\n");
}

}  // namespace wordgame
