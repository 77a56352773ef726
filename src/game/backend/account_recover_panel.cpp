#include "game/backend/account_recover_panel.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui/text.h"
#include "game/backend/scene_controllers.h"
#include "game/backend/sign_in_link.h"
#include "game/common/preference_keys.h"

namespace wordgame {
namespace {

void setText(const ObjectRef& target, const std::string& value) {
  if (!target) return;
  if (auto* text = target->get<Text>()) text->text = value;
}

}  // namespace

void AccountRecoverPanel::fields(Fields& f) {
  f("RtlTextName", RtlTextName);
  f("Level", Level);
  f("sceneName", sceneName);
}

void AccountRecoverPanel::actions(Actions& a) { a("OkBtn", [this] { OkBtn(); }); }

void AccountRecoverPanel::setInfo(const std::string& token, const std::string& Name, const std::string& level) {
  Token = token;
  setText(Level, level);
  setText(RtlTextName, Name);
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
  for (Object* manager : findObjectsNamed(engine(), "Gamemanager")) engine().destroy(manager->ref());
  engine().loadScene("Loading");
}

}  // namespace wordgame
