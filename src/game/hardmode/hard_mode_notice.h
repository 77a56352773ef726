#pragma once
// HardModeNotice: the solo screen's notice "UI_HardMode" for a guess the server refused in hard
// mode, naming the letter (and its place) the server named. It hides itself after a few seconds;
// shown again meanwhile, it keeps its full time.
#include "engine/component.h"
#include "engine/handle.h"

namespace wordgame::hardmode {

class HardModeNotice : public Component {
 public:
  ObjectRef Label;  // Text
  float Seconds = 5;

  void fields(Fields& f) override;
  void actions(Actions& a) override;

  void Show();

 private:
  int shown_ = 0;
};

}  // namespace wordgame::hardmode
