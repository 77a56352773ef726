#pragma once
// UI_Header_MultiplayerExtended: the expanded header opened over the league match: both
// players' names, levels and avatars, the player's gold, both players' rows and its own copy of
// the clock (which only shows the time; the compact header acts on its end).
#include <string>

#include "engine/component.h"
#include "engine/ui.h"
#include "game/matchscreens/header_parts.h"

namespace wordgame {
class MatchLink;
class userInfo;
}  // namespace wordgame

namespace wordgame::matchscreens {

class UI_Header_MultiplayerExtended : public Component {
 public:
  Handle<Text> OwnPlayerName;
  Handle<Text> OwnPlayerLevel;
  ObjectRef OwnPlayerAvatar;
  Handle<Text> RivalPlayerName;
  Handle<Text> RivalPlayerLevel;
  Handle<Text> RtlText_CoinNumber;
  ObjectRef RivalPlayerAvatar;
  ObjectRef IndicatorElement;
  ObjectRef OwnList;
  ObjectRef RivalList;
  HeaderClock clock;
  Handle<Image> TimeMask;
  Handle<Text> Min;
  Handle<Text> Sec;

  void start() override;
  void onEnable() override;
  void update() override;

  void setinfo();
  void SetOwnRow(int elTy1, int elTy2, int elTy3, int elTy4, int elTy5);
  void SetRivalRow(int elTy1, int elTy2, int elTy3, int elTy4, int elTy5);
  void SetOwnMatrixRows();
  void setRivalMatrixRows();

  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  void findServices();

  MatchLink* Socket = nullptr;
  wordgame::userInfo* userInfo = nullptr;
};

}  // namespace wordgame::matchscreens
