/*
 * Plays adverts inside the game itself: fills and failures are decided by forcing or by a random
 * draw, and an advert is an overlay that counts down. Control runs from initialize() through
 * load() to show(), which attaches an AdvertPlayback to the overlay; the playback then ends itself
 * by time or by the close button. Results reach the callbacks through the engine's post queue, not
 * from inside the call. The loaded placements and the overlay reference carry the state between
 * calls.
 */
#include "platform/local_advert_provider.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace wordgame {
namespace {

// Persian texts of the overlay.
constexpr const char* kRewardedTitle = "تا پایان تبلیغ بمانید تا جایزه بگیرید";
constexpr const char* kInterstitialTitle = "تبلیغ";
constexpr const char* kCloseRewarded = "بستن بدون جایزه";
constexpr const char* kSkipInterstitial = "رد کردن";

// "12" in Persian digits, as the rest of the overlay's text.
std::string persianDigits(int number) {
  // 12 becomes 0xDB 0xB1 0xDB 0xB2; a minus sign is copied unchanged.
  std::string out;
  for (char c : std::to_string(number)) {
    if (c < '0' || c > '9') {
      out.push_back(c);
      continue;
    }
    // U+06F0 + digit: 0xDB 0xB0..0xB9 in UTF-8.
    out.push_back(static_cast<char>(0xDB));
    out.push_back(static_cast<char>(0xB0 + (c - '0')));
  }
  return out;
}

// Plays one advert on its overlay: counts the duration down in real time (adverts are not slowed
// by the game's time scale), shows the seconds left and a ring, and reports how it ended once.
class AdvertPlayback final : public Component {
 public:
  std::string placement;
  double duration = 5;
  bool rewarded = false;
  AdvertShowCallbacks callbacks;

  // Reads rewarded and duration, so show() must have set them before this runs. An overlay child
  // that is not found is skipped, and the countdown works without it.
  void start() override {
    startedAt_ = engine().time().realtime();
    if (Object* title = object().findDescendant("Panel/Title"))
      if (auto* text = title->get<Text>()) text->text = rewarded ? kRewardedTitle : kInterstitialTitle;
    if (Object* label = object().findDescendant("Panel/CloseButton/Label"))
      if (auto* text = label->get<Text>()) text->text = rewarded ? kCloseRewarded : kSkipInterstitial;
    if (Object* close = object().findDescendant("Panel/CloseButton"))
      if (auto* button = close->get<Button>()) {
        // The listener holds a handle instead of a raw pointer, so a click after the playback is
        // gone finds null and does nothing.
        auto self = handleTo(this);
        button->addListener([self] {
          if (AdvertPlayback* me = self.get()) me->finish(AdvertCompletion::Skipped);
        });
      }
    showRemaining(duration);
  }

  void update() override {
    const double left = duration - (engine().time().realtime() - startedAt_);
    if (left <= 0) {
      finish(AdvertCompletion::Completed);
      return;
    }
    showRemaining(left);
  }

 private:
  void showRemaining(double left) {
    // Rounded up: with 3.75 of 5 seconds left the text shows 4 and the ring is filled to 0.75, and
    // the last part of a second still shows 1.
    if (Object* count = object().findDescendant("Panel/Countdown"))
      if (auto* text = count->get<Text>()) text->text = persianDigits(static_cast<int>(std::ceil(left)));
    if (Object* ring = object().findDescendant("Panel/Ring"))
      if (auto* image = ring->get<Image>())
        image->setFillAmount(static_cast<float>(std::clamp(left / duration, 0.0, 1.0)));
  }

  void finish(AdvertCompletion how) {
    // The close button and the end of the countdown both lead here; the flag lets only the first
    // report a result.
    if (finished_) return;
    finished_ = true;
    engine().log().line(std::string("Advert ") + placement +
                        (how == AdvertCompletion::Completed ? " watched to the end" : " closed early"));
    if (callbacks.completed) {
      // Copies, because the posted task may run after this component is destroyed.
      auto done = callbacks.completed;
      const std::string name = placement;
      engine().post([done, name, how] { done(name, how); });
    }
    engine().destroy(object().ref());
  }

  double startedAt_ = 0;
  bool finished_ = false;
};

bool isAccountId(const std::string& id) {
  return !id.empty() && id.size() <= 32 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

LocalAdvertProvider::LocalAdvertProvider(Engine& engine, LocalAdvertOptions options)
    : engine_(engine), options_(std::move(options)) {}

void LocalAdvertProvider::post(std::function<void()> task) { engine_.post(std::move(task)); }

// Forcing takes priority over the draw. A forced ShowError still counts as filled, so the failure
// appears in show() and not in load(). Unforced, a fillRate of 0.8 fills on a draw of 0.75 and not
// on 0.85.
bool LocalAdvertProvider::drawFill() {
  if (forcing_) return *forcing_ != AdvertForcing::NoFill;
  return engine_.random().unit() < options_.fillRate;
}

bool LocalAdvertProvider::drawShowFailure() {
  if (forcing_) return *forcing_ == AdvertForcing::ShowError;
  return engine_.random().unit() < options_.failureRate;
}

void LocalAdvertProvider::initialize(const std::string& gameId, bool testMode, AdvertInitCallbacks callbacks) {
  engine_.log().line("Advert service: initialising" + std::string(testMode ? " in test mode" : ""));
  if (!isAccountId(gameId)) {
    if (callbacks.failed)
      post([failed = callbacks.failed] { failed("INVALID_ARGUMENT", "the game id is not a number"); });
    return;
  }
  // Set at once, so load() works even before the posted complete callback has run.
  initialized_ = true;
  if (callbacks.complete) post(callbacks.complete);
}

void LocalAdvertProvider::load(const std::string& placement, AdvertLoadCallbacks callbacks) {
  if (!initialized_) {
    if (callbacks.failed)
      post([failed = callbacks.failed, placement] { failed(placement, "NOT_INITIALIZED", "the service is not initialised"); });
    return;
  }
  const bool filled = drawFill();
  // Replaces the earlier result: a load without fill also forgets an advert loaded before.
  loaded_[placement] = filled;
  if (filled) {
    if (callbacks.loaded) post([loaded = callbacks.loaded, placement] { loaded(placement); });
  } else if (callbacks.failed) {
    post([failed = callbacks.failed, placement] { failed(placement, "NO_FILL", "no advert to show"); });
  }
}

void LocalAdvertProvider::show(const std::string& placement, AdvertShowCallbacks callbacks) {
  // error and message are captured as pointers, so pass string literals, which outlive the posted
  // task.
  auto failShow = [&](const char* error, const char* message) {
    engine_.log().line("Advert " + placement + " not shown: " + message);
    if (callbacks.failed)
      post([failed = callbacks.failed, placement, error, message] { failed(placement, error, message); });
  };
  if (!initialized_) return failShow("NOT_INITIALIZED", "the service is not initialised");
  if (overlay_) return failShow("ALREADY_SHOWING", "another advert is showing");
  // A placement with nothing loaded gets one more draw here, so show() can succeed without a
  // load().
  if (!loaded_[placement] && !drawFill()) return failShow("NOT_READY", "no advert loaded");
  // Spent before the failure draw, so an advert that fails to play is not kept for the next
  // show().
  loaded_[placement] = false;
  if (drawShowFailure()) return failShow("INTERNAL_ERROR", "the advert could not be played");
  auto made = engine_.instantiate(PrefabRef{options_.overlayPrefab});
  if (!made.ok()) return failShow("INTERNAL_ERROR", "the advert overlay is missing");
  ObjectRef overlay = made.value();
  // Above every screen and across a scene change (an interstitial plays while a match is left).
  engine_.dontDestroyOnLoad(overlay);
  auto& playback = overlay->add<AdvertPlayback>();
  playback.setTypeName("AdvertPlayback");
  playback.placement = placement;
  playback.rewarded = placement == options_.rewardedPlacement;
  playback.duration = playback.rewarded ? options_.rewardedSeconds : options_.interstitialSeconds;
  playback.callbacks = callbacks;
  // finish() destroys the overlay without touching overlay_, so a later show() depends on this
  // reference testing false once its object is gone.
  overlay_ = overlay;
  engine_.log().line("Advert " + placement + " showing");
  if (callbacks.started) post([started = callbacks.started, placement] { started(placement); });
}

void LocalAdvertProvider::showBanner(const std::string& placement) {
  // The desktop build has no banner strip; the request is recorded so automation can see it.
  engine_.log().line("Advert banner " + placement + " requested at the " +
                     (bannerPosition_ == BannerPosition::BottomCenter ? "bottom" : "top"));
}

}  // namespace wordgame
