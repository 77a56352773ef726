#pragma once
// HardModeSetting: the profile's hard-mode control. The setting is the server's (`GET/POST
// api/account/preferences`), asked for each time the profile shows it; a press asks the server
// to turn it the other way and shows what the server answers, never what was only asked for.
#include "engine/component.h"
#include "platform/http_client.h"
#include "engine/handle.h"
#include "game/hardmode/hard_mode_text.h"

namespace wordgame::hardmode {

class HardModeSetting : public Component {
 public:
  ObjectRef Label;   // Text
  ObjectRef OnLook;  // shown while the setting is on
  ObjectRef Note;    // Text: a line under the control (what hard mode asks, or a failure)

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void onEnable() override;

  void Refresh();
  void Toggle();

  Setting shown() const { return setting_; }

 // The server's answer, handled on the main thread (also fed directly by tests).
  void onAnswer(const HttpResponse& answer);

 private:
  void show(Setting setting);

  Setting setting_ = Setting::Unknown;
  bool pending_ = false;  // a change is on its way: a second press waits for its answer
  int asked_ = 0;
};

}  // namespace wordgame::hardmode
