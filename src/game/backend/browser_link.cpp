/*
 * Starts the browser on an address and falls back to an on-screen notice when the start fails. The
 * notice is reached by object name and action name, so renaming either one breaks the fallback
 * without a compile error.
 */
#include "game/backend/browser_link.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/backend/scene_controllers.h"
#include "platform/os_services.h"
#include "game/common/member_actions.h"

namespace wordgame {

bool openInBrowser(Engine& engine, const std::string& url, std::string_view who) {
  auto* os = engine.service<OsServices>();
  // A missing service ends here with a log line; the notice is for an open that was tried and
  // failed.
  if (os == nullptr) {
    engine.log().line(std::string(who) + ": no browser service to open " + url);
    return false;
  }
  auto opened = os->openUrl(url);
  if (opened.ok()) return true;
  engine.log().line(std::string(who) + ": " + opened.error().message);
  Object* notice = findObjectNamed(engine, "UI_LinkNotice");  // hidden until it is needed
  if (notice == nullptr) return false;
  if (auto shown = invokeAction(*notice, "LinkNotice", "Show", ActionArg(url)); !shown.ok())
    engine.log().line(std::string(who) + ": " + shown.error().message);
  // Still false when the notice was shown: the result speaks of the browser alone.
  return false;
}

void LinkNotice::fields(Fields& f) { f("Address", Address); }

void LinkNotice::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("Show", &LinkNotice::Show);
  a("Close", &LinkNotice::Close);
}

void LinkNotice::Show(const std::string& url) {
  // The address is written before the object is activated, so the notice does not appear with an
  // earlier one.
  if (Text* text = Address ? Address->get<Text>() : nullptr) text->text = url;
  object().setActive(true);
  object().setAsLastSibling();  // drawn over every panel
}

void LinkNotice::Close() { object().setActive(false); }

}  // namespace wordgame
