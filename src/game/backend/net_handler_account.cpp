// NetHandler's sign-in and account requests: the code exchange that replaces the guest token and
// restarts the start-up under the new one, the display-name change and the recovery codes that
// move an account to another device.
#include "engine/engine.h"
#include "game/backend/account_recover_panel.h"
#include "game/backend/net_handler.h"
#include "game/backend/scene_controllers.h"
#include "game/backend/sign_in_link.h"
#include "game/backend/user_info.h"
#include "game/common/preference_keys.h"
#include "platform/json_read.h"
#include "game/common/game_constants.h"

namespace wordgame {

// The answer is handled by onSignIn; until that succeeds, the stored token stays as it was.
void NetHandler::SetRegisterGmail(const std::string& authCode) {
  recordScene();
  Json body;
  body["authCode"] = authCode;
  body["variant"] = 2;
  send(HttpMethod::Post, "api/google-authenticate", writeJson(body), &NetHandler::onSignIn);
}

// The status is not looked at: an answer without a usable "id_token" (every error answer) stores
// nothing and leaves the player where they are.
void NetHandler::onSignIn(const HttpResponse& answer) {
  if (!parseResponse(answer, "sign-in")) return;
  if (!response.is_object()) return stopAt("sign-in", "body is not an object");
  auto token = readText(response, "id_token");
  if (!token.ok()) return stopAt("sign-in", token.error().message);
  // Checked before anything is stored, because SetHttpClient later puts the stored token into the
  // Authorization header as it stands.
  if (!isUsableToken(token.value()))
    return stopAt("sign-in", "field \"id_token\": not a usable bearer token");
  // The log learns the secret before the token is stored or any further line is written.
  engine().log().addSecret(token.value());
  engine().prefs().setString(prefkeys::kToken, token.value());
  engine().log().line("Signed in; restarting at the loading screen");
  // Only the preference has changed so far; this manager's client keeps its old headers. Going
  // back to the loading screen lets the start-up call SetHttpClient again, which reads the new
  // token.
  startRoutine([this] { return ChangeScene(scenes::kLoading); });
}

void NetHandler::SetUserDisplayName(const std::string& DisplayName) {
  Json body;
  body["name"] = DisplayName;
  // The sent name travels in the callback, since onDisplayName takes it from there and does not
  // parse the answer's body.
  send(HttpMethod::Post, "api/account", writeJson(body),
       [DisplayName](NetHandler& me, const HttpResponse& answer) { me.onDisplayName(answer, DisplayName); });
}

void NetHandler::onDisplayName(const HttpResponse& answer, const std::string& sentName) {
  if (answer.status != 200 && answer.status != 201) {
    OpenErrorConnection();
    return;
  }
  // The stored "Displayname" waits for the next profile answer, which carries the server's form.
  if (userInfo* info = holder()) info->Displayname = sentName;
  // The holder already has the new name at this point, so a refresh that reads it shows the new
  // one. A null panel skips the refresh.
  if (Object* stats = controllerPanel(engine(), scenes::kMainMenu, "UI_PlayerStats")) {
    if (auto shown = invokeAction(*stats, "UI_State", "SetInfo"); !shown.ok())
      engine().log().line("NetHandler: display name: " + shown.error().message);
  }
  // Hidden last, and also when the SetInfo call above has failed.
  if (Object* overlay = controllerPanel(engine(), scenes::kMainMenu, "UI_Loading")) overlay->setActive(false);
}

namespace {
// Looked up afresh for each answer, as the panel may have gone while the request ran. Null covers
// both a missing object and one without the component.
AccountRecoverPanel* recoverPanel(Engine& engine) {
  ObjectRef panel = engine.find("UI_AccountRecover");
  return panel ? panel->get<AccountRecoverPanel>() : nullptr;
}
}  // namespace

// The body is "{}" rather than empty because send sets the JSON content type only for a non-empty
// body.
void NetHandler::RecoveryCode() { send(HttpMethod::Post, "api/account/recovery-code", "{}", &NetHandler::onRecoveryCode); }

// With no panel the answer is still parsed, and an unreadable one logged, but nothing is shown.
void NetHandler::onRecoveryCode(const HttpResponse& answer) {
  AccountRecoverPanel* panel = recoverPanel(engine());
  if (answer.status != 200) {
    if (panel != nullptr) panel->ShowMessage("کد ساخته نشد؛ دوباره امتحان کن.");
    return;
  }
  if (!parseResponse(answer, "recovery code")) return;
  auto code = readText(response, "code");
  if (!code.ok()) return stopAt("recovery code", code.error().message);
  if (panel != nullptr) panel->ShowOwnCode(code.value());
}

// Called by the panel's Find through the action of the same name; nothing about this account
// changes until the player presses OK.
void NetHandler::RecoverAccount(const std::string& code) {
  Json body;
  body["code"] = code;
  send(HttpMethod::Post, "api/account/recover", writeJson(body), &NetHandler::onRecoverAccount);
}

void NetHandler::onRecoverAccount(const HttpResponse& answer) {
  AccountRecoverPanel* panel = recoverPanel(engine());
  // Without a panel nobody could confirm the account, so the answer is dropped before its token is
  // read.
  if (panel == nullptr) return stopAt("recover", "no \"UI_AccountRecover\" to show the account");
  // ShowMessage also clears the panel's Token and hides Found, so a refused code leaves no offer
  // standing.
  if (answer.status == 404 || answer.status == 400) return panel->ShowMessage("این کد پیدا نشد، یا پیش‌تر به کار رفته است.");
  if (answer.status != 200) return panel->ShowMessage("پاسخی از سرور نرسید؛ دوباره امتحان کن.");
  if (!parseResponse(answer, "recover")) return;
  // Token, name and level must all be readable before the panel is touched, so an incomplete
  // answer never produces a partial offer.
  auto token = readText(response, "token");
  if (!token.ok()) return stopAt("recover", token.error().message);
  auto name = readText(response, "name");
  if (!name.ok()) return stopAt("recover", name.error().message);
  auto level = readInt32(response, "level");
  if (!level.ok()) return stopAt("recover", level.error().message);
  engine().log().addSecret(token.value());
  // The token goes to the panel and not into the preferences; OkBtn tests whether it is usable and
  // stores it. The level is passed as text, 12 as "12".
  panel->setInfo(token.value(), name.value(), std::to_string(level.value()));
}

}  // namespace wordgame
