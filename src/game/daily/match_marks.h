#pragma once
// MatchMarks: on the solo screen's object "MatchMarks", what the share text says beyond the
// rows: the day's number when the match is the daily word (`GET api/daily`, which also says
// whether it is played in hard mode) and, for another solo match, hard mode from the player's
// preferences (`GET api/account/preferences`; the server fixes it when a match starts and the
// solo screen offers no way to change it). Asked once when the screen starts.
#include "engine/component.h"
#include "platform/http_client.h"
#include "game/matchscreens/share_marks.h"

namespace wordgame::daily {

class MatchMarks : public Component, public matchscreens::ShareMarksSource {
 public:
  void start() override;
  void fields(Fields& f) override;

  matchscreens::ShareMarks shareMarks() const override { return marks_; }

 private:
  void onDaily(const HttpResponse& answer);
  void onPreferences(const HttpResponse& answer);

  matchscreens::ShareMarks marks_;
};

}  // namespace wordgame::daily
