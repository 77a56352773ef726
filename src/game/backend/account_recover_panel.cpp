/*
 * Drives the two halves of an account move: showing this account's code, and turning a typed code
 * into an offer that can be accepted. Both requests leave as actions on the manager object, and
 * their answers come back later through ShowOwnCode, setInfo and ShowMessage. Token and the Found
 * group change together: setInfo fills and shows them, while opening, searching and reporting a
 * message clear and hide them. OkBtn works from Token alone, so an offer must have arrived first.
 */
#include "game/backend/account_recover_panel.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/backend/scene_controllers.h"
#include "game/backend/sign_in_link.h"
#include "game/common/preference_keys.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame {
namespace {

// An unset reference or an object without a Text is skipped, so a scene may leave a label out.
void setText(const ObjectRef& target, const std::string& value) {
  if (!target) return;
  if (auto* text = target->get<Text>()) text->text = value;
}

}  // namespace

void AccountRecoverPanel::fields(Fields& f) {
  f("RtlTextName", RtlTextName);
  f("Level", Level);
  f("sceneName", sceneName);
  f("OwnCode", OwnCode);
  f("CodeField", CodeField);
  f("Found", Found);
  f("Message", Message);
}

void AccountRecoverPanel::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("OkBtn", &AccountRecoverPanel::OkBtn);
  a("Find", &AccountRecoverPanel::Find);
}

void AccountRecoverPanel::onEnable() {
  // An offer left from an earlier opening is withdrawn, so OK cannot adopt it now.
  Token.clear();
  if (Found) Found->setActive(false);
  setText(Message, "");
  // Only a panel in a scene asks: the code is this account's, made fresh each time.
  if (!OwnCode) return;
  // Stands in until ShowOwnCode overwrites it; a failed request reports through Message instead.
  setText(OwnCode, "…");
  if (ObjectRef manager = engine().find(persistent::kGameManager))
    if (auto asked = invokeAction(*manager, "NetHandler", "RecoveryCode"); !asked.ok())
      engine().log().line("AccountRecoverPanel: " + asked.error().message);
}

void AccountRecoverPanel::setInfo(const std::string& token, const std::string& Name, const std::string& level) {
  Token = token;
  setText(Level, level);
  setText(RtlTextName, Name);
  setText(Message, "");
  if (Found) Found->setActive(true);
}

void AccountRecoverPanel::Find() {
  const InputField* field = CodeField ? CodeField->get<InputField>() : nullptr;
  if (field == nullptr || field->text.empty()) {
    ShowMessage("کد دستگاه دیگر را بنویس.");
    return;
  }
  // The previous offer goes before the new request leaves, so no account is on offer while the
  // search runs.
  if (Found) Found->setActive(false);
  Token.clear();
  setText(Message, "در حال جستجو…");
  ObjectRef manager = engine().find(persistent::kGameManager);
  // This result covers only the call itself; the server's verdict arrives later through setInfo or
  // ShowMessage.
  if (!manager || !invokeAction(*manager, "NetHandler", "RecoverAccount", ActionArg(field->text)).ok())
    ShowMessage("پاسخی از سرور نرسید؛ دوباره امتحان کن.");
}

void AccountRecoverPanel::ShowOwnCode(const std::string& code) {
  // Four groups of four digits are easier to copy by hand.
  std::string grouped;
  for (std::size_t i = 0; i < code.size(); ++i) {
    // The test on i keeps a space from leading: "123456" becomes "1234 56", and a length of
    // exactly 16 gets three spaces, none at the end.
    if (i > 0 && i % 4 == 0) grouped += ' ';
    grouped += code[i];
  }
  setText(OwnCode, grouped);
}

void AccountRecoverPanel::ShowMessage(const std::string& text) {
  if (Found) Found->setActive(false);
  Token.clear();
  setText(Message, text);
}

void AccountRecoverPanel::OkBtn() {
  // Adopting a token that cannot go into a header line would lock the player out at the next start.
  if (!isUsableToken(Token)) {
    engine().log().line("AccountRecoverPanel: no usable token offered; nothing adopted");
    return;
  }
  sceneName = engine().activeSceneName();
  engine().log().addSecret(Token);
  engine().prefs().setString(prefkeys::kToken, Token);
  // The running manager's client still carries the old token in its headers. With the manager
  // gone, answers to its pending requests find an empty handle and are dropped.
  for (Object* manager : findObjectsNamed(engine(), persistent::kGameManager)) engine().destroy(manager->ref());
  engine().loadScene(scenes::kLoading);
}

}  // namespace wordgame
