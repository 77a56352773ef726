#pragma once
// Opening an address in the player's browser, and the notice shown when that fails. Where no
// browser can be started (no opener installed), a control that opens a link would otherwise do
// nothing visible: the notice says so and shows the address, so the player can open it by hand.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"

namespace wordgame {

class Engine;

// Opens `url` through the OsServices; on failure logs with `who` and shows the scene's
// "UI_LinkNotice" (when it has one) with the address. True when the open was started.
bool openInBrowser(Engine& engine, const std::string& url, std::string_view who);

// LinkNotice: the notice on "UI_LinkNotice". It is shown over whatever is on screen (not a
// panel of the menu's stack, which the link's own panel may be leaving) and hidden by its
// button.
class LinkNotice : public Component {
 public:
  ObjectRef Address;  // Text: the address that did not open

  void fields(Fields& f) override;
  void actions(Actions& a) override;

  void Show(const std::string& url);
  void Close();
};

}  // namespace wordgame
