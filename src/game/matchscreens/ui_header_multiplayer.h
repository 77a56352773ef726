#pragma once
// UI_Header_Multiplayer: the compact header of every game screen. It shows who plays, both
// players' rows as colours only and their counts, and the match clock on server time with its
// draining bar. The clock also stops hints and submissions in the last seconds, ends the
// tutorial when its five minutes are up, and makes a lost league match final when the match
// time is over. In the tutorial it only runs the clock.
#include <string>

#include "game/matchscreens/match_header.h"

namespace wordgame::matchscreens {

class UI_Header_Multiplayer : public MatchHeader {
 public:
  Handle<Text> OwnPlayerTries;
  Handle<Text> PlayerLevel;
  Handle<Text> RivalPlayerTries;
  std::string sceneName;
  Handle<Text> Coin;
  bool flagtime = false;  // the end of the clock has been acted on; never set back

  void start() override;
  void onEnable() override;
  void update() override;

  void setinfo();
  void SetinfoSinglePlayer();
  void setGoldNum();
  void SetOwnRow(const RowMarks& marks);
  void SetRivalRow(const RowMarks& marks);
  void SetOwnMatrixRows();
  void setRivalMatrixRows();

  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  void startTutorialClock();
  void clockRanOut();
  // The match record may arrive after the header was shown: refill when its start changes.
  void refillOnNewRecord();

  ServerTime filledFrom_{};
};

}  // namespace wordgame::matchscreens
