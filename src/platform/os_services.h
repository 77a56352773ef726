#pragma once
// The operating-system services game code uses: the installed version code, opening an address
// in the browser (the store page, news links) and quitting.
#include <functional>
#include <string>
#include <vector>

#include "common/result.h"

namespace wordgame {

class OsServices {
 public:
  virtual ~OsServices() = default;
  // The version code of the installed application (a build setting on this platform).
  virtual int versionCode() const = 0;
  // Opens an http(s) address in the user's browser. Every address asked for is recorded, even
  // when opening it fails, so automation can see what the game tried to open.
  virtual Result<void> openUrl(const std::string& url) = 0;
  virtual const std::vector<std::string>& openedUrls() const = 0;
  // Asks the application to quit after the current frame.
  virtual void quit() = 0;
};

// Accepts only http and https addresses without blanks or control characters (they go to
// another program as one argument).
Result<void> checkBrowserUrl(const std::string& url);

}  // namespace wordgame
