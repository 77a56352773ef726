#include "platform/analytics.h"

namespace wordgame {

void LogAnalytics::initialize() {
  // Initialising twice (the loading scene runs again after an error) is harmless.
  if (!initialized_ && log_) log_("Analytics: initialised");
  initialized_ = true;
}

void LogAnalytics::event(const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& parameters) {
  if (!log_) return;
  std::string line = "Analytics: event " + name;
  for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
  log_(line);
}

}  // namespace wordgame
