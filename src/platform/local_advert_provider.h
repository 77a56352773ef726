#pragma once
// AdvertService on a desktop: a local advert provider of our own. A shown advert is a full-screen
// overlay (the prefab "AdvertOverlay") with a visible countdown in real time: a rewarded advert
// watched to the end completes, closed early it is skipped; an interstitial can be skipped at any
// time. Whether a load fills and whether a show fails follow configured rates (drawn from the
// engine's random source) unless forced (setForcing: tests, the control protocol).
//
// A show of a placement that was not loaded tries to fill at once, so a player is never left
// without an advert just because no load was asked for since the last one ended.
#include <map>
#include <optional>
#include <string>

#include "engine/handle.h"
#include "platform/adverts.h"

namespace wordgame {

class Engine;

struct LocalAdvertOptions {
  double fillRate = 1.0;     // chance that a load fills, 0..1
  double failureRate = 0.0;  // chance that a show fails, 0..1
  double rewardedSeconds = 15;
  double interstitialSeconds = 5;
  std::string rewardedPlacement = "Rewarded_Android";  // a rewarded advert; any other placement is an interstitial
  std::string overlayPrefab = "AdvertOverlay";
};

class LocalAdvertProvider final : public AdvertService {
 public:
  LocalAdvertProvider(Engine& engine, LocalAdvertOptions options);

  void initialize(const std::string& gameId, bool testMode, AdvertInitCallbacks callbacks) override;
  void load(const std::string& placement, AdvertLoadCallbacks callbacks) override;
  void show(const std::string& placement, AdvertShowCallbacks callbacks) override;
  void setBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
  void showBanner(const std::string& placement) override;
  void setForcing(std::optional<AdvertForcing> forcing) override { forcing_ = forcing; }

  // The overlay of the advert being shown, or an empty handle.
  ObjectRef overlay() const { return overlay_; }

 private:
  bool drawFill();
  bool drawShowFailure();
  void post(std::function<void()> task);

  Engine& engine_;
  LocalAdvertOptions options_;
  std::optional<AdvertForcing> forcing_;
  bool initialized_ = false;
  std::map<std::string, bool> loaded_;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  ObjectRef overlay_;
};

}  // namespace wordgame
