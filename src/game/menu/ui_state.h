#pragma once
// UI_State: the player's own profile on "UI_PlayerStats": name (editable), games, win rate,
// level and next level, experience progress, avatar, and the sign-in entry or the registered
// mark. It fills itself from the profile holder each time it is shown.
#include "engine/component.h"
#include "engine/handle.h"

namespace wordgame {

class UI_State : public Component {
 public:
  ObjectRef PlayerName;  // InputField
  ObjectRef RtlText_PlayNumber;
  ObjectRef RtlText_WinrateNumber;
  ObjectRef RtlText_LevelNumberNow;
  ObjectRef RtlText_LevelNumberNext;
  ObjectRef Button_Login;
  ObjectRef ImageRegistered;
  ObjectRef Button_Registername;
  ObjectRef slider;  // Slider
  ObjectRef avatar;  // carries the Avatar view
  ObjectRef RtlText_FriendCode;

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void onEnable() override;

  void SetInfo();
  void ChangeInput();
  void ChangeDisplayName();
  void LoginBtn();
  void OpenAvatarShop();
};

// The experience bar: xp × 100 / (formulaX × level + formulaY) / 100, the divisor in integers
// and the division in single precision; 0 when the divisor is 0 (settings not received).
float experienceFraction(long long xp, int formulaX, int formulaY, int level);

}  // namespace wordgame
