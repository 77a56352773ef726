// The local advert provider: fill and failure (forced and by rate), and the overlay's countdown,
// early close and completion, on the real overlay prefab.
#include "platform/local_advert_provider.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace wordgame {
namespace {

// Callbacks append a short line to events, so a test can compare both what was reported and in
// what order. The engine parts are declared before the provider and therefore outlive it when
// members are destroyed in reverse order.
class LocalAdvertProviderTest : public ::testing::Test {
 public:
  TestEngine parts;
  Engine& engine = parts.engine;
  std::unique_ptr<LocalAdvertProvider> provider;
  std::vector<std::string> events;

  void SetUp() override { make({}); }

  // Calling this again replaces the provider and adds another "initialised" to events, so a test
  // that does so clears the list before it goes on.
  void make(LocalAdvertOptions options) {
    engine.assets().setRoot(WORDGAME_ASSETS_DIR);
    provider = std::make_unique<LocalAdvertProvider>(engine, options);
    provider->initialize("5123401", false, {[this] { events.push_back("initialised"); }, {}});
    step();
  }
  // The clock moves before each frame, so that the frame sees the time that has passed. Both the
  // provider's reports and the overlay's countdown are driven this way, with no real waiting.
  void step(double seconds = 0.05, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      parts.clock.advance(seconds);
      engine.frame();
    }
  }
  AdvertLoadCallbacks loadCallbacks() {
    return {[this](const std::string& p) { events.push_back("loaded " + p); },
            [this](const std::string& p, const std::string& e, const std::string&) { events.push_back("load failed " + p + " " + e); }};
  }
  AdvertShowCallbacks showCallbacks() {
    AdvertShowCallbacks callbacks;
    callbacks.failed = [this](const std::string& p, const std::string& e, const std::string&) {
      events.push_back("show failed " + p + " " + e);
    };
    callbacks.started = [this](const std::string& p) { events.push_back("started " + p); };
    callbacks.completed = [this](const std::string& p, AdvertCompletion how) {
      events.push_back((how == AdvertCompletion::Completed ? "completed " : "skipped ") + p);
    };
    return callbacks;
  }
  // The overlay itself must exist. A path that is not found gives a marker text, which shows up in
  // the failed comparison instead of a null dereference.
  std::string overlayText(const std::string& path) {
    Object* found = provider->overlay()->findDescendant(path);
    return found ? found->get<Text>()->text : "<missing " + path + ">";
  }
};

TEST_F(LocalAdvertProviderTest, ARewardedAdvertCountsDownInRealTimeAndCompletesAtTheEnd) {
  provider->load("Rewarded_Android", loadCallbacks());
  step();
  provider->show("Rewarded_Android", showCallbacks());
  // The overlay is there as soon as show returns, before any frame has run.
  ASSERT_TRUE(provider->overlay());
  // At scale zero the engine's scaled time stands still, so a countdown based on it would stay at
  // 15 for ever.
  engine.time().setTimeScale(0);  // a paused game does not pause the advert
  step();
  EXPECT_TRUE(provider->overlay()->activeInHierarchy());
  EXPECT_EQ(overlayText("Panel/Countdown"), "۱۵");
  EXPECT_EQ(overlayText("Panel/CloseButton/Label"), "بستن بدون جایزه");
  // 52 frames of 0.1 s make 5.2 s, which leaves about 9.8 of the 15 s: the countdown reads 10 in
  // Persian digits and the ring is about 0.65 full.
  step(0.1, 52);
  EXPECT_EQ(overlayText("Panel/Countdown"), "۱۰");
  EXPECT_NEAR(provider->overlay()->findDescendant("Panel/Ring")->get<Image>()->fillAmount, 9.8 / 15, 0.01);
  // Another 10 s outlasts the 9.8 s or so that remain, and the extra frame lets the end of the
  // advert take effect before the overlay is looked up.
  step(0.1, 100);
  step();
  EXPECT_FALSE(provider->overlay());
  EXPECT_EQ(events, (std::vector<std::string>{"initialised", "loaded Rewarded_Android", "started Rewarded_Android",
                                              "completed Rewarded_Android"}));
}

TEST_F(LocalAdvertProviderTest, ClosingEarlySkipsTheAdvertOfEitherKind) {
  for (const std::string placement : {"Rewarded_Android", "Interstitial_Android"}) {
    events.clear();
    // No load comes first: show checks for itself whether an advert is available, and the default
    // options provide one.
    provider->show(placement, showCallbacks());
    // Two frames of 0.5 s put the advert one second in, so it is still running when the button is
    // clicked.
    step(0.5, 2);
    ASSERT_TRUE(provider->overlay());
    ASSERT_TRUE(provider->overlay()->findDescendant("Panel/CloseButton")->get<Button>()->click());
    step();
    step();
    EXPECT_FALSE(provider->overlay());
    // An early close is reported as skipped, not completed, for an interstitial as well as a
    // rewarded advert.
    EXPECT_EQ(events, (std::vector<std::string>{"started " + placement, "skipped " + placement}));
  }
}

TEST_F(LocalAdvertProviderTest, ForcedOutcomesFailLoadsAndShowsTheWayTheServiceReportsThem) {
  struct Case {
    AdvertForcing forcing;
    std::vector<std::string> events;
  };
  // NoFill fails at both steps, because a show without a fill is not ready. ShowError lets the
  // load succeed and fails only the show.
  for (const Case& c : {Case{AdvertForcing::NoFill, {"load failed Rewarded_Android NO_FILL", "show failed Rewarded_Android NOT_READY"}},
                        Case{AdvertForcing::ShowError, {"loaded Rewarded_Android", "show failed Rewarded_Android INTERNAL_ERROR"}}}) {
    events.clear();
    provider->setForcing(c.forcing);
    provider->load("Rewarded_Android", loadCallbacks());
    // Load and show are both called before the frame runs, and their reports must still arrive in
    // the order of the calls.
    provider->show("Rewarded_Android", showCallbacks());
    step();
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(provider->overlay());
  }
}

TEST_F(LocalAdvertProviderTest, TheConfiguredRatesDecideWithoutForcing) {
  LocalAdvertOptions never;
  // A rate of zero leaves no chance of a fill, which makes the outcome certain without forcing.
  never.fillRate = 0;
  make(never);
  events.clear();
  provider->load("Rewarded_Android", loadCallbacks());
  provider->show("Interstitial_Android", showCallbacks());
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"load failed Rewarded_Android NO_FILL",
                                              "show failed Interstitial_Android NOT_READY"}));
  // Forcing wins over the configured rate: the same provider, still at a rate of zero, now shows
  // an advert.
  provider->setForcing(AdvertForcing::Fill);
  events.clear();
  provider->show("Interstitial_Android", showCallbacks());
  step();
  EXPECT_EQ(events, std::vector<std::string>{"started Interstitial_Android"});
  // One advert at a time.
  provider->show("Rewarded_Android", showCallbacks());
  step();
  // The first advert is still up after a single short frame, so the second is refused rather than
  // queued or swapped in.
  EXPECT_EQ(events.back(), "show failed Rewarded_Android ALREADY_SHOWING");
}

TEST_F(LocalAdvertProviderTest, NothingLoadsOrShowsBeforeASuccessfulInitialisation) {
  // This second provider shares the engine with the fixture's. The "initialised" expected in
  // events was left there by SetUp; a success of this one would appear in failures.
  LocalAdvertProvider fresh(engine, {});
  std::vector<std::string> failures;
  // The game id has to be numeric. After this failure the provider stays uninitialised, so load
  // and show report that instead of trying for a fill.
  fresh.initialize("not-a-number", false,
                   {[&] { failures.push_back("initialised"); },
                    [&](const std::string& e, const std::string&) { failures.push_back("init failed " + e); }});
  fresh.load("Rewarded_Android", loadCallbacks());
  fresh.show("Rewarded_Android", showCallbacks());
  step();
  EXPECT_EQ(failures, std::vector<std::string>{"init failed INVALID_ARGUMENT"});
  EXPECT_EQ(events, (std::vector<std::string>{"initialised", "load failed Rewarded_Android NOT_INITIALIZED",
                                              "show failed Rewarded_Android NOT_INITIALIZED"}));
}

}  // namespace
}  // namespace wordgame
