#pragma once
// A private virtual X display for tests and benchmarks: starts `Xvfb -displayfd`, which picks a
// free display number itself and reports it on a pipe (no guessing of numbers), waits a bounded
// time for it, points DISPLAY at it, and kills the server when this object goes.

#include <sys/types.h>

#include <memory>
#include <string>

#include "common/result.h"

namespace wordgame::testing {

class XvfbServer {
 public:
  static Result<std::unique_ptr<XvfbServer>> start(int width, int height, double timeoutSeconds = 10);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& display() const { return display_; }

 private:
  XvfbServer() = default;
  pid_t pid_ = -1;
  std::string display_;
  std::string previousDisplay_;
  bool hadDisplay_ = false;
};

}  // namespace wordgame::testing
