/*
 * Keeps the state of one rewarded-advert request and reacts to its outcome. ShowAdBtn opens the
 * request and asks VideoAds on the same object to show the advert; the answers come back through
 * ShowNextAgency, SetResult or EndWithoutReward. The flag requesting_ tells an open request from a
 * stray callback, and endRequest clears it. sceneName, stored at the start, decides which shop is
 * credited.
 */
#include "game/ads/ad_admin.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/ads/video_ads.h"
#include "game/backend/scene_controllers.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame {
namespace {

// The screens with a shop and a loading overlay: the main menu and the two match screens.
bool hasShop(std::string_view scene) {
  return scene == scenes::kMainMenu || scene == scenes::kMultiplayer || scene == scenes::kSingleplayer;
}

}  // namespace

// Skips the object itself, so the persisting one is not taken for its own copy. VideoAds asks the
// same question in its awake, so the answer does not depend on which component wakes first.
bool isLaterAdAdminCopy(Engine& engine, const Object& object) {
  if (object.name() != persistent::kAdAdmin) return false;
  for (Object* root : engine.persistentRoots()) {
    if (root != &object && root->name() == persistent::kAdAdmin && root->get<AdAdmin>() != nullptr) return true;
  }
  return false;
}

void AdAdmin::fields(Fields& f) {
  f("Agency", Agency);
  f("LoadingPanel", LoadingPanel);
  f("AgencyNum", AgencyNum);
  f("sceneName", sceneName);
}

void AdAdmin::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("ShowAdBtn", &AdAdmin::ShowAdBtn);
  a("SetAgencyAndShow", &AdAdmin::SetAgencyAndShow);
  a("ShowNextAgency", &AdAdmin::ShowNextAgency);
  a("SetResult", &AdAdmin::SetResult);
  a("showInterstitial", &AdAdmin::showInterstitial);
}

void AdAdmin::awake() {
  if (isLaterAdAdminCopy(engine(), object())) {
    engine().log().line("AdAdmin: one already runs; this copy is removed");
    engine().destroy(object().ref());
  }
}

void AdAdmin::start() {
  // A request made in the frame the object appeared keeps its attempt count.
  if (!requesting_) AgencyNum = 0;
  engine().dontDestroyOnLoad(object().ref());
}

void AdAdmin::pickLoadingPanel() {
  sceneName = engine().activeSceneName();
  if (!hasShop(sceneName)) return;
  if (Object* overlay = controllerPanel(engine(), sceneName, "UI_Loading")) LoadingPanel = overlay->ref();
}

void AdAdmin::ShowAdBtn() {
  pickLoadingPanel();
  if (LoadingPanel) LoadingPanel->setActive(true);
  AgencyNum = 0;
  // Must be set before the show, since ShowNextAgency ignores a failure while no request is open.
  requesting_ = true;
  SetAgencyAndShow();
}

void AdAdmin::SetAgencyAndShow() {
  VideoAds* ads = object().get<VideoAds>();
  if (ads == nullptr) {
    engine().log().line("AdAdmin: no VideoAds on \"AdAdmin\"");
    return;
  }
  ads->Unit_Code = ads->RewardScene;
  ads->ShowAd();
}

void AdAdmin::ShowNextAgency() {
  // A failed load while no one asked for an advert must not put one on the screen unasked.
  if (!requesting_) return;
  // With three agencies, failures raise the count to 1 and 2 and try again; the third makes it 3
  // and ends the request. An empty list still gets the first attempt from ShowAdBtn.
  ++AgencyNum;
  if (AgencyNum < static_cast<int>(Agency.size())) {
    SetAgencyAndShow();
    return;
  }
  engine().log().line("AdAdmin: no advert after " + std::to_string(AgencyNum) + " attempts");
  endRequest();
}

void AdAdmin::endRequest() {
  AgencyNum = 0;
  requesting_ = false;
  if (LoadingPanel) LoadingPanel->setActive(false);
}

void AdAdmin::SetResult() {
  endRequest();
  // Uses the scene stored by pickLoadingPanel, which endRequest leaves untouched.
  if (!hasShop(sceneName)) return;
  Object* shop = controllerPanel(engine(), sceneName, "UI_Shop");
  if (shop == nullptr) {
    engine().log().line("AdAdmin: no shop in \"" + sceneName + "\" to credit");
    return;
  }
  if (auto called = invokeAction(*shop, "Shop", "purchasedSuccessful"); !called.ok())
    engine().log().line("AdAdmin: " + called.error().message);
}

void AdAdmin::EndWithoutReward() {
  if (!requesting_) return;
  engine().log().line("AdAdmin: the advert was closed before its end; nothing is credited");
  endRequest();
}

void AdAdmin::showInterstitial() {
  if (VideoAds* ads = object().get<VideoAds>()) ads->ShowInterstitial();
}

}  // namespace wordgame
