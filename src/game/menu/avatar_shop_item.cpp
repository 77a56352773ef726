/*
 * Shows one shop avatar as current, selectable or locked and decides what a tap on it does. A free
 * or owned avatar goes straight to the server as a change; a locked one opens the no-coin or the
 * buy panel of the main menu. The buy panel gets the avatar's id through SetId, which has to come
 * before SetAvatar, since that unlocks whatever id is stored.
 */
#include "game/menu/avatar_shop_item.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/net_handler.h"
#include "game/backend/user_info.h"
#include "game/common/panel.h"
#include "game/menu/meta_scene.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"

namespace wordgame {

void Button_AvatarShopItem::fields(Fields& f) {
  f("AvatarPlace", AvatarPlace);
  f("AvatarPrice", AvatarPrice);
  f("ImageSelect", ImageSelect);
  f("ImageSelected", ImageSelected);
  f("AvatarID", AvatarID);
  f("shop", shop);
  f("free", free);
  f("Unlock", Unlock);
  f("price", price);
}

void Button_AvatarShopItem::actions(Actions& a) { a("SelectBtn", [this] { SelectBtn(); }); }

void Button_AvatarShopItem::start() {
  const Handle<userInfo> profile = findOnGameManager<userInfo>(engine());
  // The current avatar is tested first, or a free or owned one in use would be offered for
  // selection. A locked one matches neither branch and keeps the look set in the scene.
  if (profile && profile->Avatar == AvatarID) {
    setShown(ImageSelected, true);
    setShown(ImageSelect, false);
    setShown(AvatarPrice, false);
  } else if (free || Unlock) {
    setShown(ImageSelected, false);
    setShown(ImageSelect, true);
    setShown(AvatarPrice, false);
  }
}

void Button_AvatarShopItem::SelectBtn() {
  if (Unlock || free) {
    showSceneLoading(engine(), scenes::kMainMenu, true);
    if (Handle<NetHandler> net = findOnGameManager<NetHandler>(engine())) net->ChangeAvatar(AvatarID);
    return;
  }
  const Handle<userInfo> profile = findOnGameManager<userInfo>(engine());
  // Gold equal to the price is enough: 500 against 500 opens the buy panel, 499 the no-coin panel.
  if (profile && profile->Gold < price) callMainMenu(engine(), "OpenUI_PanelNoCoin");
  else callMainMenu(engine(), "OpenUI_PanelBuyAvatar", ActionArg(AvatarID));
}

void UI_PanelBuyAvatar::fields(Fields& f) { f("id", id); }

void UI_PanelBuyAvatar::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("SetId", &UI_PanelBuyAvatar::SetId);
  a("SetAvatar", &UI_PanelBuyAvatar::SetAvatar);
}

void UI_PanelBuyAvatar::SetAvatar() {
  showSceneLoading(engine(), scenes::kMainMenu, true);
  if (Handle<NetHandler> net = findOnGameManager<NetHandler>(engine())) net->UnlockAvatar(id);
}

}  // namespace wordgame
