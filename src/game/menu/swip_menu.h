#pragma once
// SwipeMenu: the league selector, on the main menu's horizontal scroll view of three league
// cards. The card nearest the scroll position stands out (full size, drawn on top, its effect
// shown); when the player lets go (pointer, end of a drag, a wheel notch) or presses an arrow
// key, the view glides onto the chosen card. It also writes each league's prize, score and fee
// onto its card.
//
// Bands of the horizontal position x: x <= 0.33 league 0, 0.34 <= x <= 0.66 league 1,
// x >= 0.67 league 2, between them none (nothing changes there).
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace wordgame {

class ScrollView;
class userInfo;

struct LeaguesItems {
  ObjectRef leagues;        // the card
  ObjectRef LeagueEffects;  // shown on the focused card only
  ObjectRef Reward;         // Text: gold won
  ObjectRef Entrance;       // Text: entry fee
  ObjectRef RewardScoreNumber;  // Text: score won
};

class SwipeMenu : public Component {
 public:
  std::vector<LeaguesItems> Leagues;
  Handle<userInfo> userInfo_;  // the profile holder, taken at start
  ScrollView* scroll = nullptr;
  float scaleDown = 0.85f;
  float scaleUp = 1.0f;
  float speed = 10.0f;
  int index = 0;
  bool ChangeFlag = true;
  float y = 0;

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void awake() override;
  void start() override;
  void update() override;

  void setInfo();
  void DisableChange();

  // The league whose band holds `x`, or none between bands.
  static std::optional<int> bandOf(float x);
  // The scroll position that centres league `league`.
  static float targetOf(int league);

 private:
  void focus(int league, float t);
  std::vector<InvokeId> pendingStops_;  // the DisableChange calls of the running glide
  // Scene-set, one entry per league; Leagues is made from them.
  std::vector<ObjectRef> cards_, effects_, rewards_, entrances_, scores_;
  // Scene-set, optional: where each league's match time and hint prices are written.
  std::vector<ObjectRef> times_, hintPrices_;
};

}  // namespace wordgame
