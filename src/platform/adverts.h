#pragma once
// The video-advert service: initialise with the account, load and show placements by name, and
// the service's callbacks. Every callback is delivered on the main thread, never inside the call
// that caused it (a load or show answers in a later frame), so a caller's state is settled first.
// An empty callback means "no listener": the outcome is not reported.
#include <functional>
#include <optional>
#include <string>

namespace wordgame {

// How a shown advert ended.
enum class AdvertCompletion { Completed, Skipped };

struct AdvertInitCallbacks {
  std::function<void()> complete;
  std::function<void(const std::string& error, const std::string& message)> failed;
};

struct AdvertLoadCallbacks {
  std::function<void(const std::string& placement)> loaded;
  std::function<void(const std::string& placement, const std::string& error, const std::string& message)> failed;
};

struct AdvertShowCallbacks {
  std::function<void(const std::string& placement, const std::string& error, const std::string& message)> failed;
  std::function<void(const std::string& placement)> started;
  std::function<void(const std::string& placement)> clicked;
  std::function<void(const std::string& placement, AdvertCompletion)> completed;
};

enum class BannerPosition { BottomCenter, TopCenter };

// What the service does with the next loads and shows, for tests and automation: every load
// fills and every show plays; no load fills (shows fail as not ready); or loads fill but every
// show fails.
enum class AdvertForcing { Fill, NoFill, ShowError };

class AdvertService {
 public:
  virtual ~AdvertService() = default;
  virtual void initialize(const std::string& gameId, bool testMode, AdvertInitCallbacks callbacks) = 0;
  virtual void load(const std::string& placement, AdvertLoadCallbacks callbacks) = 0;
  virtual void show(const std::string& placement, AdvertShowCallbacks callbacks) = 0;
  virtual void setBannerPosition(BannerPosition position) = 0;
  virtual void showBanner(const std::string& placement) = 0;
  // std::nullopt returns to the configured fill and failure rates.
  virtual void setForcing(std::optional<AdvertForcing> forcing) = 0;
};

}  // namespace wordgame
