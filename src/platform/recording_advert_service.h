#pragma once
// AdvertService double for tests: records every call, and the test decides each outcome by
// answering the latest load or show. Answers go through the executor (the engine's post), so
// callbacks arrive in a later frame as they do from a real service.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/adverts.h"

namespace wordgame {

class RecordingAdvertService final : public AdvertService {
 public:
  using Executor = std::function<void(std::function<void()>)>;
  explicit RecordingAdvertService(Executor executor) : executor_(std::move(executor)) {}

  void initialize(const std::string& gameId, bool testMode, AdvertInitCallbacks callbacks) override;
  void load(const std::string& placement, AdvertLoadCallbacks callbacks) override;
  void show(const std::string& placement, AdvertShowCallbacks callbacks) override;
  void setBannerPosition(BannerPosition) override { calls_.push_back("banner position"); }
  void showBanner(const std::string& placement) override { calls_.push_back("show banner " + placement); }
  void setForcing(std::optional<AdvertForcing> forcing) override { forcing_ = forcing; }

  // "initialize ID", "load PLACEMENT", "show PLACEMENT", ... in call order.
  const std::vector<std::string>& calls() const { return calls_; }
  int count(const std::string& call) const;
  std::optional<AdvertForcing> forcing() const { return forcing_; }

  // Answers to the latest initialise, load (of that placement) or show; false when there is none to answer.
  bool completeInitialization();
  bool failInitialization(const std::string& error, const std::string& message);
  bool failLoad(const std::string& placement, const std::string& error = "NO_FILL",
                const std::string& message = "no fill");
  bool failShow(const std::string& error = "INTERNAL_ERROR", const std::string& message = "failed");
  bool finishShow(AdvertCompletion how);
  // With failEveryShow, each show is answered with a failure as soon as it is asked for.
  bool failEveryShow = false;

 private:
  Executor executor_;
  std::vector<std::string> calls_;
  std::optional<AdvertForcing> forcing_;
  std::optional<AdvertInitCallbacks> init_;
  std::map<std::string, AdvertLoadCallbacks> loads_;  // the latest load of each placement
  std::optional<std::pair<std::string, AdvertShowCallbacks>> show_;
};

}  // namespace wordgame
