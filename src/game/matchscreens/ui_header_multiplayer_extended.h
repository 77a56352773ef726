#pragma once
// UI_Header_MultiplayerExtended: the expanded header opened over the league match: both
// players' names, levels and avatars, the player's gold, both players' rows and its own copy of
// the clock (which only shows the time; the compact header acts on its end).
#include <string>

#include "game/matchscreens/match_header.h"

namespace wordgame::matchscreens {

class UI_Header_MultiplayerExtended : public MatchHeader {
 public:
  Handle<Text> OwnPlayerLevel;
  Handle<Text> RivalPlayerLevel;
  Handle<Text> RtlText_CoinNumber;

  void start() override;
  void onEnable() override;
  void update() override;

  void setinfo();
  void SetOwnRow(const RowMarks& marks);
  void SetRivalRow(const RowMarks& marks);
  void SetOwnMatrixRows();
  void setRivalMatrixRows();

  void fields(Fields& f) override;
  void actions(Actions& a) override;
};

}  // namespace wordgame::matchscreens
