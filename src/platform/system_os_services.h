#pragma once
// OsServices on a desktop: the browser is started with `xdg-open URL` through posix_spawnp (an
// argument vector, never a shell); headless runs record addresses without starting anything.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/os_services.h"

namespace wordgame {

using LineSink = std::function<void(const std::string&)>;

struct SystemOsOptions {
  int versionCode = 1;
  bool launchBrowser = true;       // false: record only (headless, tests)
  std::function<void()> onQuit;    // the engine's quit
  LineSink log;                    // optional
  std::string opener = "xdg-open"; // looked up on PATH
};

class SystemOsServices final : public OsServices {
 public:
  explicit SystemOsServices(SystemOsOptions options);
  ~SystemOsServices() override;

  int versionCode() const override { return options_.versionCode; }
  Result<void> openUrl(const std::string& url) override;
  const std::vector<std::string>& openedUrls() const override { return opened_; }
  void quit() override;

 private:
  void reapFinishedChildren();

  SystemOsOptions options_;
  std::vector<std::string> opened_;
  std::vector<pid_t> children_;
};

}  // namespace wordgame
