// NetHandler's sign-in and account requests: the code exchange that replaces the guest token and
// restarts the start-up under the new one, and the display-name change.
#include "engine/engine.h"
#include "game/backend/net_handler.h"
#include "game/backend/scene_controllers.h"
#include "game/backend/sign_in_link.h"
#include "game/backend/user_info.h"
#include "game/common/preference_keys.h"
#include "platform/json_read.h"

namespace wordgame {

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
  if (!isUsableToken(token.value()))
    return stopAt("sign-in", "field \"id_token\": not a usable bearer token");
  engine().log().addSecret(token.value());
  engine().prefs().setString(prefkeys::kToken, token.value());
  engine().log().line("Signed in; restarting at the loading screen");
  startRoutine([this] { return ChangeScene("Loading"); });
}

void NetHandler::SetUserDisplayName(const std::string& DisplayName) {
  Json body;
  body["name"] = DisplayName;
  send(HttpMethod::Post, "api/account", writeJson(body),
       [DisplayName](NetHandler& me, const HttpResponse& answer) { me.onDisplayName(answer, DisplayName); });
}

void NetHandler::onDisplayName(const HttpResponse& answer, const std::string& sentName) {
  if (answer.status != 200 && answer.status != 201) {
    OpenErrorconnection();
    return;
  }
  // The stored "Displayname" waits for the next profile answer, which carries the server's form.
  if (userInfo* info = holder()) info->Displayname = sentName;
  if (Object* stats = controllerPanel(engine(), "MainMenu", "UI_PlayerStats")) {
    if (auto shown = invokeAction(*stats, "UI_State", "SetInfo"); !shown.ok())
      engine().log().line("NetHandler: display name: " + shown.error().message);
  }
  if (Object* overlay = controllerPanel(engine(), "MainMenu", "UI_Loading")) overlay->setActive(false);
}

}  // namespace wordgame
