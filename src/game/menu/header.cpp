/*
 * Copies the player's gold, level, name and avatar from the profile holder into the menu's top
 * bar. The holder is looked up again on each refresh rather than kept, so its current values are
 * read; without a holder the bar keeps what it shows. setTextsValue does not touch the avatar,
 * which has its own call.
 */
#include "game/menu/header.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/backend/user_info.h"
#include "game/common/avatar.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame {
namespace {

// A missing object or one without a Text is passed over, so a partly wired bar still fills the
// rest.
void setText(const ObjectRef& target, const std::string& value) {
  if (Text* text = target ? target->get<Text>() : nullptr) text->text = value;
}

}  // namespace

void Header::fields(Fields& f) {
  f("TextCoinNumber", TextCoinNumber);
  f("PlayerName", PlayerName);
  f("avatar", avatar);
  f("ButtonCoinshop", ButtonCoinshop);
  f("Level", Level);
}

void Header::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("setTextsValue", &Header::setTextsValue);
  a("DisableShop", &Header::DisableShop);
  a("EnableShop", &Header::EnableShop);
  a("SetAvatar", &Header::SetAvatar);
}

userInfo* Header::profile() const {
  return findOnGameManager<userInfo>(engine()).get();
}

void Header::onEnable() {
  const userInfo* info = profile();
  if (info == nullptr) return;
  setTextsValue();
  SetAvatar(info->Avatar);
}

void Header::setTextsValue() {
  const userInfo* info = profile();
  if (info == nullptr) return;
  setText(TextCoinNumber, std::to_string(info->Gold));
  setText(Level, std::to_string(info->level));
  setText(PlayerName, info->Displayname);
}

void Header::DisableShop() {
  if (ButtonCoinshop) ButtonCoinshop->setActive(false);
}

void Header::EnableShop() {
  if (ButtonCoinshop) ButtonCoinshop->setActive(true);
}

// Changes only the view; the profile's own avatar number is not written here.
void Header::SetAvatar(int id) {
  if (Avatar* view = avatar ? avatar->get<Avatar>() : nullptr) view->SetAvatar(id);
}

}  // namespace wordgame
