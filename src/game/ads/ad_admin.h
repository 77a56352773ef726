#pragma once
// AdAdmin: runs a rewarded-advert request for a shop: shows the loading overlay of the screen it
// was asked from, makes up to one attempt per configured agency, and on a watched advert credits
// that screen's shop. It also passes the match screens' interstitial request to VideoAds.
//
// "AdAdmin" persists across scene loads; a copy that comes with a later scene load removes itself
// so the service is initialised and its callbacks answered once.
//
// A request ends in one of three ways, each hiding the overlay and resetting the attempt count:
// the advert was watched (reward), every attempt failed, or the advert was closed early.
#include <string>
#include <vector>

#include "engine/component.h"

namespace wordgame {

class Engine;
class Object;

class AdAdmin : public Component {
 public:
  std::vector<std::string> Agency;
  ObjectRef LoadingPanel;
  int AgencyNum = 0;
  std::string sceneName;

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void awake() override;
  void start() override;

  void ShowAdBtn();
  void SetAgencyAndShow();
  void ShowNextAgency();
  void SetResult();
  void showInterstitial();
  // A rewarded advert of the request ended without being watched: no reward, the request ends.
  void EndWithoutReward();

  bool requestInProgress() const { return requesting_; }

 private:
  void pickLoadingPanel();
  void endRequest();
  bool requesting_ = false;
};

// True when `object` is a later copy of "AdAdmin": another one already persists.
bool isLaterAdAdminCopy(Engine& engine, const Object& object);

}  // namespace wordgame
