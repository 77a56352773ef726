#pragma once
// Result: the filling of a result panel. A panel's opener shows it and then calls one fill; the
// fill writes the answer (or holds it back while the player may guess on), the avatars with a
// winner's or loser's frame, the numbers of tries and, for a win, the gold won and the
// experience bar, which counts up through every level gained one stage at a time. In the scene
// "Tutorial" the fills write only the answer. Result only reads: the match link, the profile
// and, in the tutorial, the tutorial's answer.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"
#include "game/matchscreens/header_parts.h"
#include "game/common/game_constants.h"

namespace wordgame {
class Avatar;
class userInfo;
class MatchLink;
}  // namespace wordgame

namespace wordgame::matchscreens {

// The bar's fraction for `xp` at a level whose need is `need`: xp / need in single precision.
// A need of 0 or less (settings the server should never send) gives a full bar.
float barFraction(int xp, int need);

class Result : public Component {
 public:
  Handle<Text> OwnPlayerName;
  Handle<wordgame::Avatar> OwnPlayerAvatar;
  Handle<Text> RivalPlayerName;
  Handle<wordgame::Avatar> RivalPlayerAvatar;
  Handle<Text> OwnTryNumber;
  Handle<Text> RivalTryNumber;
  Handle<Text> OwnLevel;
  Handle<Text> RivalLevel;
  Handle<Text> AnswerWord;
  Handle<Text> RtlText_CoinNumber;
  Handle<Text> RtlText_LevelNumberNow;
  Handle<Text> RtlText_LevelNumberNext;
  Handle<Slider> slider;
  Handle<Text> Text_CurrentLevelEffect;
  std::string sceneName;
  float Dur = 1;  // seconds per stage of the experience bar
  int formulaX = 0;
  int formulaY = 0;

  // The common fill, on the panel's first showing.
  void start() override;
  void setInfo();

  void win();
  void Lose(int type);
  void Draw();
  void ResultNoMoreTries();
  void ResultFindWord();
  void WinAfterLoss();

  // Starts the experience animation from CurrentXp at CurrentLevel to NextXp at NextLevel.
  void BarProgress(int CurrentLevel, int NextLevel, int CurrentXp, int NextXp);

  // Experience needed to complete `level`: formulaX * level + formulaY.
  int need(int level) const;

  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  // Reads the scene name and, outside the tutorial, finds the profile and the link. In the
  // scene "Tutorial" writes the tutorial's answer and returns false.
  bool prepare();
  bool multiplayer() const { return sceneName == scenes::kMultiplayer; }
  void writeAnswer();
  void showAvatars(AvatarFrame own, AvatarFrame rival);
  Routine fillRoutine(float Currentxp, float target, float duration, int currentLevel,
                      int targetLevel, int NextXp, bool finish);
  void showLevelUp(int level);

  Handle<wordgame::userInfo> profile_;
  Handle<MatchLink> link_;
  bool rivalPlaying_ = false;  // the found-word panel: the rival's outcome is still open
  RoutineId bar_ = 0;
};

}  // namespace wordgame::matchscreens
