/*
 * Turns the scroll position of the league view into a focused card and glides the view onto a
 * chosen league. awake joins the scene's lists into Leagues, start finds the profile and scroll
 * view and fills the texts, and update does the rest each frame. ChangeFlag marks a running glide
 * and index its goal; a lifted pointer or an arrow key sets them, and a delayed DisableChange ends
 * the glide.
 */
#include "game/menu/swip_menu.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/backend/user_info.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame {
namespace {

float glide(float value, float target, float t) { return value + (target - value) * t; }

void setText(const ObjectRef& target, const std::string& value) {
  if (Text* text = target ? target->get<Text>() : nullptr) text->text = value;
}

// Seconds as minutes and seconds: 180 → "3:00".
std::string clockText(int seconds) {
  if (seconds < 0) return "-";
  const int rest = seconds % 60;
  return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

// The three hint prices from left to right as the match's hint bar shows them: wrong letters,
// included letters, one correct letter.
std::string pricesText(const std::vector<int>& prices) {
  std::string out;
  for (int price : prices) {
    if (!out.empty()) out += " / ";
    out += std::to_string(price);
  }
  return out.empty() ? "-" : out;
}

void setNumber(const ObjectRef& target, const std::vector<int>& values, std::size_t i) {
  Text* text = target ? target->get<Text>() : nullptr;
  if (text == nullptr) return;
  // A league the settings did not cover shows a dash rather than a made-up number.
  text->text = i < values.size() ? std::to_string(values[i]) : "-";
}

}  // namespace

void SwipeMenu::fields(Fields& f) {
  f("LeagueCards", cards_);
  f("LeagueEffects", effects_);
  f("Rewards", rewards_);
  f("Entrances", entrances_);
  f("RewardScoreNumbers", scores_);
  f("Times", times_);
  f("HintPrices", hintPrices_);
  f("scalDown", scaleDown);
  f("scalup", scaleUp);
  f("speed", speed);
  f("index", index);
  f("ChangeFlag", ChangeFlag);
}

void SwipeMenu::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("setInfo", &SwipeMenu::setInfo);
  a("DisableChange", &SwipeMenu::DisableChange);
}

void SwipeMenu::awake() {
  Leagues.clear();
  auto at = [](const std::vector<ObjectRef>& list, std::size_t i) { return i < list.size() ? list[i] : ObjectRef(); };
  // The cards set the number of leagues; a shorter companion list yields empty references, which
  // later code checks for before use.
  for (std::size_t i = 0; i < cards_.size(); ++i)
    Leagues.push_back(LeaguesItems{cards_[i], at(effects_, i), at(rewards_, i), at(entrances_, i), at(scores_, i)});
}

void SwipeMenu::start() {
  userInfo_ = findOnGameManager<userInfo>(engine());
  scroll = object().get<ScrollView>();
  if (scroll != nullptr) y = scroll->normalizedPosition.y;
  setInfo();
}

void SwipeMenu::setInfo() {
  if (!userInfo_) return;
  for (std::size_t i = 0; i < Leagues.size(); ++i) {
    setNumber(Leagues[i].Reward, userInfo_->LeaguesWinnerGold, i);
    setNumber(Leagues[i].RewardScoreNumber, userInfo_->LeaguesGrail, i);
    setNumber(Leagues[i].Entrance, userInfo_->LeaguesEntryGold, i);
    if (i < times_.size()) setText(times_[i], i < userInfo_->LeaguesTime.size() ? clockText(userInfo_->LeaguesTime[i]) : "-");
    if (i < hintPrices_.size()) setText(hintPrices_[i], i < userInfo_->HintCost.size() ? pricesText(userInfo_->HintCost[i]) : "-");
  }
}

void SwipeMenu::DisableChange() {
  ChangeFlag = false;
  // The glide's later calls would otherwise cut short the next glide that starts within 0.2 s.
  for (InvokeId id : pendingStops_) cancelInvoke(id);
  pendingStops_.clear();
}

std::optional<int> SwipeMenu::bandOf(float x) {
  if (x <= 0.33f) return 0;
  if (x >= 0.34f && x <= 0.66f) return 1;
  if (x >= 0.67f) return 2;
  return std::nullopt;
}

float SwipeMenu::targetOf(int league) { return league <= 0 ? 0.0f : (league == 1 ? 0.5f : 1.0f); }

void SwipeMenu::focus(int league, float t) {
  // The cast turns a negative league into a huge number, so this one test covers both ends.
  if (static_cast<std::size_t>(league) >= Leagues.size()) return;
  auto scaleToward = [t](const ObjectRef& card, float target) {
    if (!card) return;
    card->scale = Vec2{glide(card->scale.x, target, t), glide(card->scale.y, target, t)};
  };
  scaleToward(Leagues[static_cast<std::size_t>(league)].leagues, scaleUp);
  for (std::size_t i = 0; i < Leagues.size(); ++i) {
    if (static_cast<int>(i) != league) scaleToward(Leagues[i].leagues, scaleDown);
  }
  for (std::size_t i = 0; i < Leagues.size(); ++i) {
    if (Leagues[i].LeagueEffects) Leagues[i].LeagueEffects->setActive(static_cast<int>(i) == league);
  }
  if (const ObjectRef& card = Leagues[static_cast<std::size_t>(league)].leagues) card->setSiblingIndex(2);
}

void SwipeMenu::update() {
  // Bands, targets and the key range are made for three leagues, and index is used below without a
  // size check.
  if (scroll == nullptr || Leagues.size() < 3) return;
  // At 60 frames a second and speed 10 this is about 0.17. The upper limit makes a long frame land
  // on the target instead of overshooting it.
  const float t = std::clamp(speed * static_cast<float>(engine().time().deltaTime()), 0.0f, 1.0f);
  const float x = scroll->normalizedPosition.x;
  const std::optional<int> band = bandOf(x);
  if (band) focus(*band, t);

  Input& input = engine().input();
  if (input.pointerLifted()) {
    // Between bands index keeps its last value, so the view glides back to that league: letting go
    // at x = 0.335 with index 1 returns toward 0.5.
    if (band) index = *band;
    ChangeFlag = true;
  }
  // The arrow keys step one league, as a swipe would.
  for (const KeyPress& key : input.keysPressed()) {
    if (key.key == Key::Left || key.key == Key::Right) {
      index = std::clamp(index + (key.key == Key::Right ? 1 : -1), 0, 2);
      ChangeFlag = true;
    }
  }

  if (ChangeFlag) {
    scroll->setHorizontalNormalizedPosition(glide(x, targetOf(index), t));
    // Holds the height read in start, so the glide moves the view sideways only.
    scroll->setVerticalNormalizedPosition(y);
    if (const ObjectRef& card = Leagues[static_cast<std::size_t>(index)].leagues) card->setSiblingIndex(2);
    // Each gliding frame schedules a stop, and the first to fire cancels the others in
    // DisableChange. The glide thus lasts about 0.2 s from its first frame, however many frames
    // that is.
    pendingStops_.push_back(invoke([this] { DisableChange(); }, 0.2));
  }
}

}  // namespace wordgame
