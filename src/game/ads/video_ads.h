#pragma once
// VideoAds: the game's side of the video-advert service, on the persistent object "AdAdmin". It
// initialises the service once, keeps the rewarded and interstitial placements loaded, shows
// them, and turns the service's callbacks into AdAdmin's retry and reward steps.
//
// Callbacks hold a handle to this component, so an answer that arrives after "AdAdmin" was
// destroyed is dropped.
#include <string>

#include "engine/component.h"
#include "platform/adverts.h"

namespace wordgame {

class AdAdmin;

class VideoAds : public Component {
 public:
  std::string AndroidGameid;
  std::string Interstitial = "Interstitial_Android";
  std::string RewardScene = "Rewarded_Android";
  std::string Banner = "Banner_Android";
  std::string Unit_Code;

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void awake() override;

  void InitializeAds();
  void OnInitializationComplete();
  void OnInitializationFailed(const std::string& error, const std::string& message);
  void LoadAd();
  void LoadInterstitial();
  void ShowAd();
  void ShowInterstitial();
  void OnLoadFailure(const std::string& placement, const std::string& error, const std::string& message);
  void OnShowFailure(const std::string& placement, const std::string& error, const std::string& message);
  void OnShowComplete(const std::string& placement, AdvertCompletion completion);
  void BannerLoad();
  void BannerShow();
  void SetUnitCode();

 private:
  AdvertService* service();
  AdAdmin* admin();
};

}  // namespace wordgame
