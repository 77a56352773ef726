#pragma once
// Result: the filling of a result panel. A panel's opener shows it and then calls one fill.
// In the scene "Tutorial" the fills write only the answer (the tutorial's ActiveWord); the match
// fills (players, tries, gold, experience bar) come with the match screens.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace wordgame::matchscreens {

class Result : public Component {
 public:
  Handle<Text> OwnPlayerName;
  ObjectRef OwnPlayerAvatar;
  Handle<Text> RivalPlayerName;
  ObjectRef RivalPlayerAvatar;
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

  void start() override;

  void win();
  void Lose(int type);

  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  // In the scene "Tutorial": writes the tutorial's answer and returns true.
  bool fillTutorial();
};

}  // namespace wordgame::matchscreens
