#pragma once
// The hand-off of a deep link between two processes of the game: the running one listens on a
// Unix socket in the user's runtime directory (mode 0600, connections from the same user only);
// a second process started with a link sends it there and exits.
//
// One connection carries one line: the link, then "\n"; the listener answers "ok\n" once it has
// passed the link on. Lines are bounded, connections have a short time limit and a link with a
// control character is refused, since the bytes come from another process.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "common/result.h"

namespace wordgame {

inline constexpr std::size_t kMaxDeepLinkBytes = 4096;

// $XDG_RUNTIME_DIR/wordgame-deeplink.sock; empty when there is no runtime directory.
std::filesystem::path defaultDeepLinkSocket();

// Whether `url` may be handed on: not empty, at most kMaxDeepLinkBytes, no control characters.
Result<void> checkDeepLinkText(const std::string& url);

// Sends `url` to the process listening on `socket`. True when it took it; false when nobody
// listens there (no socket, or a stale one); an error when the listener did not confirm.
Result<bool> handDeepLinkOff(const std::filesystem::path& socket, const std::string& url);

class DeepLinkListener {
 public:
  using LineSink = std::function<void(const std::string&)>;
  // Listens on `socket`; `onLink` runs on the listener's thread for each accepted link. Fails
  // when another process already listens there, or the socket cannot be made.
  static Result<std::unique_ptr<DeepLinkListener>> listen(const std::filesystem::path& socket,
                                                          std::function<void(std::string)> onLink,
                                                          LineSink log);
  ~DeepLinkListener();
  DeepLinkListener(const DeepLinkListener&) = delete;
  DeepLinkListener& operator=(const DeepLinkListener&) = delete;

 private:
  DeepLinkListener() = default;
  void run();
  void serve(int connection);

  std::filesystem::path path_;
  int listenFd_ = -1;
  int wakeFd_[2] = {-1, -1};
  std::function<void(std::string)> onLink_;
  LineSink log_;
  std::thread thread_;
};

}  // namespace wordgame
