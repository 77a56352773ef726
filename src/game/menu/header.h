#pragma once
// Header: the main menu's top bar on "UI_Header": gold, level, display name and the player's
// avatar, filled from the profile holder each time the bar is shown and after every profile
// answer and gold-counter step.
#include "engine/component.h"
#include "engine/handle.h"

namespace wordgame {

class userInfo;

class Header : public Component {
 public:
  ObjectRef TextCoinNumber;  // Text
  ObjectRef PlayerName;      // Text
  ObjectRef avatar;          // carries the header's Avatar view
  ObjectRef ButtonCoinshop;
  ObjectRef Level;           // Text

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void onEnable() override;

  void setTextsValue();
  void DisableShop();
  void EnableShop();
  // Shows avatar number `id` in the header's view (after the player picked another one).
  void SetAvatar(int id);

 private:
  userInfo* profile() const;
};

}  // namespace wordgame
