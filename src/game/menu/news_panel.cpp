/*
 * Two prompt panels that end the same way: their buttons do their work and then ask the main
 * menu's controller for BackBtn, which closes the panel on top of its stack. The news panel reads
 * the News holder on each enable and again on a link click, keeping no copy. The rating panel
 * writes its preference and may open the store page first.
 */
#include "game/menu/news_panel.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/browser_link.h"
#include "game/backend/record_holders.h"
#include "game/common/panel.h"
#include "game/common/preference_keys.h"
#include "game/menu/meta_scene.h"
#include "platform/app_settings.h"
#include "platform/os_services.h"
#include "game/common/member_actions.h"

namespace wordgame {

void NewsPanel::fields(Fields& f) {
  f("Body", Body);
  f("LinkBtn", LinkBtn);
  f("Okbtn", Okbtn);
}

void NewsPanel::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("SetInfo", &NewsPanel::SetInfo);
  a("LinkBtnClick", &NewsPanel::LinkBtnClick);
  a("OkBtnClick", &NewsPanel::OkBtnClick);
}

void NewsPanel::onEnable() { SetInfo(); }

void NewsPanel::SetInfo() {
  const Handle<News> news = findOnGameManager<News>(engine());
  // Without a News holder the body and the link control stay as they were.
  if (!news) return;
  setShown(LinkBtn, !news->Link.empty());
  setTextOf(Body, news->Body);
}

void NewsPanel::LinkBtnClick() {
  const Handle<News> news = findOnGameManager<News>(engine());
  if (news && !news->Link.empty()) {
    // Anything but an http(s) address is refused: the link comes from the network.
    if (auto checked = checkBrowserUrl(news->Link); !checked.ok())
      engine().log().line("NewsPanel: link not opened: " + checked.error().message);
    else
      openInBrowser(engine(), news->Link, "NewsPanel");
  }
  // Runs on every path, so the panel closes even when the link was refused, empty or had no
  // holder.
  callMainMenu(engine(), "BackBtn");
}

void NewsPanel::OkBtnClick() { callMainMenu(engine(), "BackBtn"); }

void RateSystem::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("RateBtn", &RateSystem::RateBtn);
  a("intent", &RateSystem::intent);
}

void RateSystem::RateBtn(int Value) {
  // The preference is a flag that the prompt was answered, not the rating: Value 5 stores 1, opens
  // the store page and closes the panel, while Value 2 stores 1 and closes it.
  engine().prefs().setInt(prefkeys::kRate, 1);
  if (Value == 4 || Value == 5) intent();
  callMainMenu(engine(), "BackBtn");
}

void RateSystem::intent() {
  // The store intent of the phone becomes the store's web page on this platform.
  const auto* settings = engine().service<AppSettings>();
  // Returning here does not keep the panel open, because RateBtn still calls BackBtn afterwards.
  if (settings == nullptr || settings->storePageUrl.empty()) {
    engine().log().line("RateSystem: no store page to open");
    return;
  }
  openInBrowser(engine(), settings->storePageUrl, "RateSystem");
}

}  // namespace wordgame
