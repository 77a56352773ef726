/*
 * Reads and changes the account's hard-mode preference over HTTP and puts the result on the label,
 * the look and the note. Refresh and Toggle both number their request through asked_, and onAnswer
 * is the common end of both. Toggle works only from a value the server has already given.
 */
#include "game/hardmode/hard_mode_setting.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/common/panel.h"
#include "game/menu/meta_scene.h"
#include "game/stats/screen_panel.h"
#include "platform/json_read.h"
#include "game/common/member_actions.h"

namespace wordgame::hardmode {
namespace {
constexpr const char* kAbout = "در بازی تک‌نفره هر حرفِ پیداشده باید در حدس‌های بعدی بیاید.";
constexpr const char* kFailed = "پاسخی از سرور نرسید؛ دوباره امتحان کن.";
}  // namespace

void HardModeSetting::fields(Fields& f) { f("Label", Label)("OnLook", OnLook)("Note", Note); }

void HardModeSetting::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("Refresh", &HardModeSetting::Refresh);
  a("Toggle", &HardModeSetting::Toggle);
}

void HardModeSetting::onEnable() { Refresh(); }

void HardModeSetting::Refresh() {
  show(Setting::Unknown);
  pending_ = true;
  // Only the newest number counts: after a second Refresh takes 2, the reply to 1 is ignored and
  // pending_ stays set for 2.
  const int number = ++asked_;
  // The reply may outlive the component, so the callback tests a handle instead of capturing this.
  auto self = handleTo(this);
  // On false the control stays Unknown, and Toggle does nothing until an answer brings a value.
  if (!stats::serverRequest(engine(), HttpMethod::Get, "api/account/preferences", "",
                            [self, number](const HttpResponse& answer) {
                              HardModeSetting* me = self.get();
                              if (me != nullptr && number == me->asked_) me->onAnswer(answer);
                            }))
    pending_ = false;
}

void HardModeSetting::Toggle() {
  if (pending_ || setting_ == Setting::Unknown) return;
  Json body = Json::object();
  // Unknown was turned away above, so On sends false and Off sends true.
  body["hardMode"] = setting_ != Setting::On;
  pending_ = true;
  const int number = ++asked_;
  auto self = handleTo(this);
  if (!stats::serverRequest(engine(), HttpMethod::Post, "api/account/preferences", writeJson(body),
                            [self, number](const HttpResponse& answer) {
                              HardModeSetting* me = self.get();
                              if (me != nullptr && number == me->asked_) me->onAnswer(answer);
                            }))
    pending_ = false;
}

void HardModeSetting::onAnswer(const HttpResponse& answer) {
  pending_ = false;
  auto body = answer.status == 200 ? parseJson(answer.body) : Result<Json>(fail("status " + std::to_string(answer.status)));
  // Status, JSON and field are checked in turn; the first failure is the one logged.
  auto on = body.ok() ? parseHardModePreference(body.value()) : Result<bool>(body.error());
  if (!on.ok()) {
    engine().log().line("HardModeSetting: preferences: " + on.error().message);
    // What the server holds is unknown now: shown as such, and asked again at the next showing.
    show(Setting::Unknown);
    // Must follow show, which writes kAbout into the same Note.
    setTextOf(Note, kFailed);
    return;
  }
  show(on.value() ? Setting::On : Setting::Off);
}

void HardModeSetting::show(Setting setting) {
  setting_ = setting;
  setTextOf(Label, settingLabel(setting));
  setShown(OnLook, setting == Setting::On);
  setTextOf(Note, kAbout);
}

}  // namespace wordgame::hardmode
