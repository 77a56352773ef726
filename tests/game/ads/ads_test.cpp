// AdAdmin and VideoAds against the recording advert service: the rewarded request, its retries,
// the reward and the ways a request ends without one.
#include <gtest/gtest.h>

#include "engine_rig.h"
#include "app/game_components.h"
#include "game/ads/ad_admin.h"
#include "game/ads/video_ads.h"
#include "platform/recording_advert_service.h"

namespace wordgame::testing {
namespace {

// Stands in for the shop of a screen: counts the adverts credited to it.
class ShopRecorder : public Component {
 public:
  // Read back through credited() to tell how many times a completed advert paid out on this
  // particular screen.
  int credited = 0;
  // The credit arrives through the action name, so this string must match the one the advert code
  // invokes; otherwise the counter stays at 0.
  void actions(Actions& a) override { a("purchasedSuccessful", [this] { ++credited; }); }
};

// One empty type is registered under three component names in SetUp, so those names resolve
// without the real screen logic running.
class Controller : public Component {};

class AdsTest : public ::testing::Test {
 public:
  EngineRig rig;
  // Answers are posted to the engine instead of being run in place, so a test must step the rig
  // after finishing or failing an advert before it checks the outcome. The callback uses rig,
  // which is therefore declared first and destroyed last.
  RecordingAdvertService adverts{[this](std::function<void()> task) { rig.engine.post(std::move(task)); }};

  // The asset root, component names, advert service and account must all be in place before the
  // scene loads, because loading it is what starts initialisation. The last step delivers the
  // answer, which triggers the first two placement loads.
  void SetUp() override {
    rig.engine.assets().setRoot(ADS_FIXTURES_DIR);
    app::registerGameComponents(rig.engine.registry());
    rig.engine.registry().add<ShopRecorder>("Shop");
    rig.engine.registry().add<Controller>("MainMenuHandler");
    rig.engine.registry().add<Controller>("Canvas_MultiPlayer");
    rig.engine.registry().add<Controller>("Canvas_Loading");
    rig.engine.provide<AdvertService>(&adverts);
    rig.settings.adverts.accountId = "5123401";
    load("MainMenu");
    ASSERT_TRUE(adverts.completeInitialization());
    rig.step();
  }

  void load(const std::string& scene) {
    rig.engine.loadScene(scene);
    rig.step(0.05, 3);
    ASSERT_EQ(rig.engine.activeSceneName(), scene);
  }
  // Looked up afresh on each call, so it follows scene changes; null when no such object exists.
  AdAdmin* admin() {
    ObjectRef object = rig.engine.find("AdAdmin");
    return object ? object->get<AdAdmin>() : nullptr;
  }
  // Inactive objects are included because the overlay is switched off outside a request, and the
  // tests need to find it in that state too.
  Object* overlay(const std::string& canvas = "Canvas_MainMenu") {
    return rig.engine.findPath(canvas + "/UI_Loading", IncludeInactive::Yes).get();
  }
  // Nothing is checked for null, so the named canvas must have a UI_Shop carrying a ShopRecorder.
  int credited(const std::string& canvas = "Canvas_MainMenu") {
    return rig.engine.findPath(canvas + "/UI_Shop")->get<ShopRecorder>()->credited;
  }
  int rewardedShows() { return adverts.count("show Rewarded_Android"); }
};

TEST_F(AdsTest, InitialisationLoadsBothPlacementsWithTheConfiguredAccount) {
  EXPECT_EQ(adverts.calls(), (std::vector<std::string>{"initialize 5123401", "load Rewarded_Android",
                                                       "load Interstitial_Android"}));
  EXPECT_TRUE(rig.logged("Loading Ad: "));
}

// The first show comes from the button itself, so an empty agency list still gives one attempt.
// With three agencies, the failures lead to shows two and three, and the third failure ends the
// request and returns AgencyNum to 0.
TEST_F(AdsTest, EveryAttemptFailingEndsTheRequestAfterOneShowPerAgency) {
  struct Case {
    std::vector<std::string> agencies;
    int shows;
  };
  for (const Case& c : {Case{{"a", "b", "c"}, 3}, Case{{"a"}, 1}, Case{{}, 1}}) {
    SCOPED_TRACE(c.agencies.size());
    // The call record carries over between cases (3, 4, then 5 shows in total), so each case
    // compares the difference.
    const int before = rewardedShows();
    admin()->Agency = c.agencies;
    adverts.failEveryShow = true;
    admin()->ShowAdBtn();
    // Still active here even though the show is set to fail, since the failure is only handled in
    // a later frame.
    EXPECT_TRUE(overlay()->activeSelf());
    rig.step(0.05, 6);
    EXPECT_EQ(rewardedShows() - before, c.shows);
    EXPECT_FALSE(overlay()->activeSelf());
    EXPECT_EQ(admin()->AgencyNum, 0);
    EXPECT_FALSE(admin()->requestInProgress());
    EXPECT_EQ(credited(), 0);
  }
  EXPECT_TRUE(rig.logged("Error showing Ad Unit Rewarded_Android: INTERNAL_ERROR - failed"));
}

// One failure moves AgencyNum from 0 to 1 and causes the second show; completing that one resets
// it to 0.
TEST_F(AdsTest, AFailedAttemptIsRetriedAndAWatchedAdvertCreditsTheShopOnce) {
  admin()->ShowAdBtn();
  ASSERT_TRUE(adverts.failShow());
  rig.step();
  EXPECT_EQ(admin()->AgencyNum, 1);
  EXPECT_EQ(rewardedShows(), 2);
  const int loadsBefore = adverts.count("load Rewarded_Android");
  ASSERT_TRUE(adverts.finishShow(AdvertCompletion::Completed));
  rig.step();
  EXPECT_EQ(credited(), 1);
  EXPECT_FALSE(overlay()->activeSelf());
  EXPECT_EQ(admin()->AgencyNum, 0);
  // The next rewarded advert is loaded at once.
  EXPECT_EQ(adverts.count("load Rewarded_Android"), loadsBefore + 1);
}

// If start() cleared the count after the first failure had raised it to 1, a fourth show would
// follow; exactly three proves that it is kept.
TEST_F(AdsTest, ARequestMadeBeforeTheAdminsFirstFrameKeepsItsAttemptCount) {
  ObjectRef fresh = rig.engine.createObject("Fresh");
  auto& early = fresh->add<AdAdmin>();
  fresh->add<VideoAds>();
  early.Agency = {"a", "b", "c"};
  adverts.failEveryShow = true;
  const int before = rewardedShows();
  early.ShowAdBtn();  // its start() runs in the next frame, while the first failure is handled
  rig.step(0.05, 6);
  EXPECT_EQ(rewardedShows() - before, 3);
  EXPECT_FALSE(early.requestInProgress());
}

// The admin came from MainMenu and outlives it, so it must find the overlay and shop of the
// current scene rather than keep the earlier ones.
TEST_F(AdsTest, AWatchedAdvertCreditsTheShopOfTheSceneItWasAskedFrom) {
  load("Singleplayer");
  admin()->ShowAdBtn();
  EXPECT_TRUE(overlay("Canvas_Singleplayer")->activeSelf());
  ASSERT_TRUE(adverts.finishShow(AdvertCompletion::Completed));
  rig.step();
  EXPECT_EQ(credited("Canvas_Singleplayer"), 1);
  EXPECT_EQ(admin()->sceneName, "Singleplayer");
}

// A main menu reward is credited first, so a shop remembered from that scene would be exposed
// here. The recorder on Canvas-Loading exists only to show that its count stays at 0.
TEST_F(AdsTest, AScreenWithoutAShopKeepsTheOverlayAndIsCreditedNothing) {
  admin()->ShowAdBtn();
  ASSERT_TRUE(adverts.finishShow(AdvertCompletion::Completed));
  rig.step();
  ASSERT_EQ(credited(), 1);
  load("Loading");
  admin()->ShowAdBtn();
  EXPECT_FALSE(overlay("Canvas-Loading")->activeSelf());
  ASSERT_TRUE(adverts.finishShow(AdvertCompletion::Completed));
  rig.step();
  EXPECT_EQ(credited("Canvas-Loading"), 0);
  EXPECT_EQ(admin()->sceneName, "Loading");
}

TEST_F(AdsTest, ARewardedAdvertClosedEarlyCreditsNothingHidesTheOverlayAndReloadsTheInterstitial) {
  admin()->ShowAdBtn();
  // Taken after the request starts, so the load made during initialisation is not mistaken for the
  // reload.
  const int interstitialLoads = adverts.count("load Interstitial_Android");
  ASSERT_TRUE(adverts.finishShow(AdvertCompletion::Skipped));
  rig.step();
  EXPECT_EQ(credited(), 0);
  EXPECT_FALSE(overlay()->activeSelf());
  EXPECT_EQ(admin()->AgencyNum, 0);
  EXPECT_FALSE(admin()->requestInProgress());
  EXPECT_EQ(adverts.count("load Interstitial_Android"), interstitialLoads + 1);
}

// A load failure must not enter the retry path unless a request is waiting, or an advert would
// appear unasked.
TEST_F(AdsTest, AFailedLoadWithNoRequestPutsNoAdvertOnTheScreen) {
  ASSERT_TRUE(adverts.failLoad("Rewarded_Android"));
  rig.step();
  EXPECT_TRUE(rig.logged("Error loading Ad Unit Rewarded_Android: NO_FILL - no fill"));
  EXPECT_EQ(rewardedShows(), 0);
}

TEST_F(AdsTest, TheInterstitialIsShownWithoutAListener) {
  admin()->showInterstitial();
  EXPECT_EQ(adverts.calls().back(), "show Interstitial_Android");
  ASSERT_TRUE(adverts.finishShow(AdvertCompletion::Completed));
  rig.step();
  EXPECT_EQ(credited(), 0);
}

// SetUp already loaded MainMenu, so returning to it creates a second AdAdmin beside the surviving
// one. A single initialise call shows that the copy went away before reaching the service.
TEST_F(AdsTest, TheAdminPersistsAndALaterCopyRemovesItselfWithoutInitialisingAgain) {
  load("Singleplayer");
  load("MainMenu");
  int admins = 0;
  for (Object* root : rig.engine.roots()) admins += root->name() == "AdAdmin" ? 1 : 0;
  EXPECT_EQ(admins, 1);
  EXPECT_EQ(adverts.count("initialize 5123401"), 1);
}

// Adding VideoAds asks for initialisation at once, which leaves a request to fail before any frame
// runs. The last recorded call is still that initialise, so no placement load followed the
// failure.
TEST_F(AdsTest, AFailedInitialisationIsOnlyLogged) {
  ObjectRef object = rig.engine.createObject("Other");
  object->add<VideoAds>();
  ASSERT_TRUE(adverts.failInitialization("INVALID_ARGUMENT", "bad id"));
  rig.step();
  EXPECT_TRUE(rig.logged("initialisation failed: INVALID_ARGUMENT - bad id"));
  EXPECT_EQ(adverts.calls().back(), "initialize 5123401");
}

}  // namespace
}  // namespace wordgame::testing
