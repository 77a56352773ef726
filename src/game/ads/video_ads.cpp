/*
 * Connects the advert service to AdAdmin. Waking leads to initialisation, and its success loads
 * the rewarded and interstitial placements. Showing a rewarded advert sends its failure or end
 * back through handlers that call AdAdmin, which may call ShowAd again. Unit_Code is the shared
 * state: it names the placement ShowAd shows, and OnShowComplete compares against it to recognise
 * a rewarded advert.
 */
#include "game/ads/video_ads.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/ads/ad_admin.h"
#include "platform/app_settings.h"
#include "game/common/member_actions.h"

namespace wordgame {

void VideoAds::fields(Fields& f) {
  f("AndroidGameid", AndroidGameid);
  f("Interstitial", Interstitial);
  f("RewardScene", RewardScene);
  f("Banner", Banner);
  f("Unit_Code", Unit_Code);
}

void VideoAds::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("LoadAd", &VideoAds::LoadAd);
  a("LoadInterstitial", &VideoAds::LoadInterstitial);
  a("ShowAd", &VideoAds::ShowAd);
  a("ShowInterstitial", &VideoAds::ShowInterstitial);
  a("BannerLoad", &VideoAds::BannerLoad);
  a("BannerShow", &VideoAds::BannerShow);
  a("SetUnitCode", &VideoAds::SetUnitCode);
}

void VideoAds::awake() {
  // A later copy must not initialise the service a second time, whether or not AdAdmin has already
  // asked for its removal.
  if (isLaterAdAdminCopy(engine(), object())) return;
  if (const auto* settings = engine().service<AppSettings>()) {
    // An id already set on the component wins over the one in the settings.
    if (AndroidGameid.empty()) AndroidGameid = settings->adverts.accountId;
  }
  InitializeAds();
}

AdvertService* VideoAds::service() {
  auto* ads = engine().service<AdvertService>();
  if (ads == nullptr) engine().log().line("VideoAds: no advert service");
  return ads;
}

AdAdmin* VideoAds::admin() { return object().get<AdAdmin>(); }

void VideoAds::InitializeAds() {
  AdvertService* ads = service();
  if (ads == nullptr) return;
  auto self = handleTo(this);
  ads->initialize(AndroidGameid, false,
                  AdvertInitCallbacks{
                      [self] {
                        if (VideoAds* me = self.get()) me->OnInitializationComplete();
                      },
                      [self](const std::string& error, const std::string& message) {
                        if (VideoAds* me = self.get()) me->OnInitializationFailed(error, message);
                      }});
}

void VideoAds::OnInitializationComplete() {
  engine().log().line("Advert service initialisation complete");
  LoadAd();
  LoadInterstitial();
}

void VideoAds::OnInitializationFailed(const std::string& error, const std::string& message) {
  engine().log().line("Advert service initialisation failed: " + error + " - " + message);
}

void VideoAds::LoadAd() {
  engine().log().line("Loading Ad: " + Unit_Code);
  AdvertService* ads = service();
  if (ads == nullptr) return;
  auto self = handleTo(this);
  AdvertLoadCallbacks callbacks;
  callbacks.loaded = [](const std::string&) {};
  callbacks.failed = [self](const std::string& placement, const std::string& error, const std::string& message) {
    if (VideoAds* me = self.get()) me->OnLoadFailure(placement, error, message);
  };
  // Loads RewardScene rather than Unit_Code, which may still be unset at the first load. Success
  // needs no reaction, but a failure goes to AdAdmin, which counts it as an attempt only while a
  // request is open.
  ads->load(RewardScene, std::move(callbacks));
}

void VideoAds::LoadInterstitial() {
  if (AdvertService* ads = service()) ads->load(Interstitial, {});
}

// Unit_Code must be set first, as SetAgencyAndShow and SetUnitCode do.
void VideoAds::ShowAd() {
  AdvertService* ads = service();
  if (ads == nullptr) return;
  auto self = handleTo(this);
  AdvertShowCallbacks callbacks;
  callbacks.failed = [self](const std::string& placement, const std::string& error, const std::string& message) {
    if (VideoAds* me = self.get()) me->OnShowFailure(placement, error, message);
  };
  callbacks.started = [](const std::string&) {};
  callbacks.clicked = [](const std::string&) {};
  callbacks.completed = [self](const std::string& placement, AdvertCompletion completion) {
    if (VideoAds* me = self.get()) me->OnShowComplete(placement, completion);
  };
  ads->show(Unit_Code, std::move(callbacks));
}

void VideoAds::ShowInterstitial() {
  // The empty callbacks keep interstitials out of the rewarded flow: a failure uses up no attempt
  // and a finished one credits no shop.
  if (AdvertService* ads = service()) ads->show(Interstitial, {});
}

void VideoAds::OnLoadFailure(const std::string& placement, const std::string& error, const std::string& message) {
  engine().log().line("Error loading Ad Unit " + placement + ": " + error + " - " + message);
  if (AdAdmin* a = admin()) a->ShowNextAgency();
}

void VideoAds::OnShowFailure(const std::string& placement, const std::string& error, const std::string& message) {
  engine().log().line("Error showing Ad Unit " + placement + ": " + error + " - " + message);
  // May lead straight back into ShowAd; AgencyNum grows with each failure, so the chain ends once
  // the agencies are used up.
  if (AdAdmin* a = admin()) a->ShowNextAgency();
}

void VideoAds::OnShowComplete(const std::string& placement, AdvertCompletion completion) {
  if (placement == Unit_Code && completion == AdvertCompletion::Completed) {
    engine().log().line("Rewarded advert completed");
    // Comes before LoadAd because it closes the request. If the reload then fails, ShowNextAgency
    // finds no open request and does not show another advert.
    if (AdAdmin* a = admin()) a->SetResult();
    LoadAd();
    return;
  }
  // A rewarded advert closed before its end leaves the request without a further callback; it
  // ends here so the shop's overlay does not stay up.
  if (placement == Unit_Code)
    if (AdAdmin* a = admin()) a->EndWithoutReward();
  LoadInterstitial();
}

void VideoAds::BannerLoad() {
  AdvertService* ads = service();
  if (ads == nullptr) return;
  ads->setBannerPosition(BannerPosition::BottomCenter);
  ads->load(Banner, {});
  // The show follows after a fixed delay and does not wait for the load's result, as the load is
  // given no callbacks.
  invoke([this] { BannerShow(); }, 2.0);
}

void VideoAds::BannerShow() {
  if (AdvertService* ads = service()) ads->showBanner(Banner);
}

// Shows the rewarded advert without opening a request, so no overlay appears and, with none
// already open, a failure is not retried.
void VideoAds::SetUnitCode() {
  Unit_Code = RewardScene;
  ShowAd();
}

}  // namespace wordgame
