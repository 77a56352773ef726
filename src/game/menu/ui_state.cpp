/*
 * Shows the player's profile and passes on what is done there: a new name, a sign-in or a visit to
 * the avatar shop. onEnable calls SetInfo, which copies the profile holder into the views and
 * works out the experience bar. ChangeInput shows the button for a new name, and ChangeDisplayName
 * sends the name and hides the button again. Network and sign-in work is reached by object and
 * action name, with failed calls written to the log.
 */
#include "game/menu/ui_state.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/backend/user_info.h"
#include "game/common/panel.h"
#include "game/common/avatar.h"
#include "game/menu/main_menu_handler.h"
#include "game/menu/meta_format.h"
#include "game/menu/meta_scene.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame {

float experienceFraction(long long xp, int formulaX, int formulaY, int level) {
  // Widened before multiplying, so a large formulaX times level cannot overflow int.
  const long long divisor = static_cast<long long>(formulaX) * level + formulaY;
  if (divisor == 0) return 0;
  // With xp 250, formulaX 100, formulaY 400 and level 1 the divisor is 500 and the result 25000 /
  // 500 / 100 = 0.5. Nothing is clamped here: xp above a positive divisor gives more than 1.
  return static_cast<float>(xp * 100) / static_cast<float>(divisor) / 100.0f;
}

void UI_State::fields(Fields& f) {
  f("PlayerName", PlayerName);
  f("RtlText_PlayNumber", RtlText_PlayNumber);
  f("RtlText_WinrateNumber", RtlText_WinrateNumber);
  f("RtlText_LevelNumberNow", RtlText_LevelNumberNow);
  f("RtlText_LevelNumberNext", RtlText_LevelNumberNext);
  f("Button_Login", Button_Login);
  f("ImageRegistered", ImageRegistered);
  f("Button_Registername", Button_Registername);
  f("slider", slider);
  f("avatar", avatar);
  f("RtlText_FriendCode", RtlText_FriendCode);
}

void UI_State::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("SetInfo", &UI_State::SetInfo);
  a("ChangeInput", &UI_State::ChangeInput);
  a("ChangeDisplayName", &UI_State::ChangeDisplayName);
  a("LoginBtn", &UI_State::LoginBtn);
  a("OpenAvatarShop", &UI_State::OpenAvatarShop);
}

void UI_State::onEnable() { SetInfo(); }

void UI_State::SetInfo() {
  const Handle<userInfo> profile = findOnGameManager<userInfo>(engine());
  // Without a profile each view keeps its earlier content.
  if (!profile) return;
  if (InputField* name = PlayerName ? PlayerName->get<InputField>() : nullptr) {
    name->text = profile->Displayname;  // set directly: filling is no edit
  }
  setTextOf(RtlText_PlayNumber, std::to_string(profile->win + profile->loss));
  setTextOf(RtlText_LevelNumberNow, std::to_string(profile->level));
  setTextOf(RtlText_LevelNumberNext, std::to_string(profile->level + 1));
  setTextOf(RtlText_WinrateNumber, winRateText(profile->win, profile->loss));
  setTextOf(RtlText_FriendCode, profile->FriendCode);
  if (Avatar* view = avatar ? avatar->get<Avatar>() : nullptr) view->SetAvatar(profile->Avatar);
  // A stored email is what counts as registered; it picks exactly one of the sign-in button and
  // the registered mark.
  const bool registered = !profile->Email.empty();
  setShown(Button_Login, !registered);
  setShown(ImageRegistered, registered);
  // The field was just refilled from the profile, so no edit is left to confirm.
  setShown(Button_Registername, false);
  if (Slider* bar = slider ? slider->get<Slider>() : nullptr)
    bar->setValue(experienceFraction(profile->xp, profile->formulaX, profile->formulaY, profile->level));
}

void UI_State::ChangeInput() { setShown(Button_Registername, true); }

void UI_State::ChangeDisplayName() {
  showSceneLoading(engine(), scenes::kMainMenu, true);
  const InputField* name = PlayerName ? PlayerName->get<InputField>() : nullptr;
  ObjectRef manager = engine().find(persistent::kGameManager);
  if (name != nullptr && manager) {
    // Only sends the name; the profile holder is not written here, so a SetInfo that runs before
    // the holder is updated puts the old name back.
    if (auto sent = invokeAction(*manager, "NetHandler", "SetUserDisplayName", ActionArg(name->text)); !sent.ok())
      engine().log().line("UI_State: " + sent.error().message);
  }
  setShown(Button_Registername, false);
}

void UI_State::LoginBtn() {
  ObjectRef receiver = engine().find("LoginDeepLink");
  if (!receiver) {
    engine().log().line("UI_State: no \"LoginDeepLink\" to start the sign-in");
    return;
  }
  if (auto opened = invokeAction(*receiver, "LoginDeepLink", "OpenSignInPage"); !opened.ok())
    engine().log().line("UI_State: " + opened.error().message);
}

void UI_State::OpenAvatarShop() {
  ObjectRef canvas = engine().find("Canvas_MainMenu");
  MainMenuHandler* menu = canvas ? canvas->get<MainMenuHandler>() : nullptr;
  if (menu == nullptr || !menu->AllowOpenMenu) return;
  // The shop keeps the header the profile took out: back in its open look, not just shown.
  menu->headerIn();
  menu->OpenUI_Shop();
  if (menu->UI_Shop) {
    // Index 1 picks the avatar tab rather than the gold packages.
    if (auto tab = invokeAction(*menu->UI_Shop, "Shop", "EnablePanel", ActionArg(1)); !tab.ok())
      engine().log().line("UI_State: " + tab.error().message);
  }
}

}  // namespace wordgame
