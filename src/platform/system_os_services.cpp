/*
 * Opens web addresses by checking them and then starting the configured opener program without
 * waiting for it to end. The pid of each started child is kept, and finished children are
 * collected at the next launch or in the destructor.
 */
#include "platform/system_os_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

extern char** environ;

namespace wordgame {

Result<void> checkBrowserUrl(const std::string& url) {
  if (!url.starts_with("https://") && !url.starts_with("http://"))
    return fail("address \"" + url + "\" is not http or https");
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return fail("address contains a blank or control character");
  }
  return {};
}

SystemOsServices::SystemOsServices(SystemOsOptions options) : options_(std::move(options)) {}

SystemOsServices::~SystemOsServices() { reapFinishedChildren(); }

void SystemOsServices::reapFinishedChildren() {
  // With WNOHANG, waitpid gives 0 only while the child still runs, so just those pids stay in the
  // list; a collected child or an error removes the entry.
  std::erase_if(children_, [](pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) != 0;
  });
}

Result<void> SystemOsServices::openUrl(const std::string& url) {
  // Recorded before the check, so refused addresses appear in openedUrls too.
  opened_.push_back(url);
  if (auto valid = checkBrowserUrl(url); !valid.ok()) {
    if (options_.log) options_.log("Open URL refused: " + valid.error().message);
    return valid;
  }
  if (options_.log) options_.log("Open URL: " + url);
  if (!options_.launchBrowser) return {};
  reapFinishedChildren();
  // posix_spawnp takes an array of non-const char pointers, hence the local copies.
  std::string program = options_.opener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    std::string message = "cannot start " + program + ": " + std::strerror(error);
    if (options_.log) options_.log("Open URL failed: " + message);
    return fail(std::move(message));
  }
  children_.push_back(child);
  return {};
}

void SystemOsServices::quit() {
  if (options_.log) options_.log("Quit requested");
  if (options_.onQuit) options_.onQuit();
}

}  // namespace wordgame
