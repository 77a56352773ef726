#pragma once
// Stands in for screens: records which of their operations were called, so backend tests need
// not depend on the screens. A call with an argument is recorded as "Name(argument)".
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/component.h"

namespace wordgame::testing {

class CallRecorder : public Component {
 public:
  std::vector<std::string> calls;

 protected:
  void record(Actions& a, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      a(name, [this, name](const ActionArg& x) {
        std::string call = name;
        if (!x.isNone()) call += "(" + x.asString(std::to_string(x.asInt())) + ")";
        calls.push_back(std::move(call));
      });
    }
  }
};

// A scene controller (and the profile screen): the panel operations of every screen, the main
// menu's own and the profile's SetInfo.
class PanelRecorder : public CallRecorder {
 public:
  void actions(Actions& a) override {
    record(a, {"OpenUI_Panel_NoConnection", "OpenUI_Panel_GeneralError", "OpenUI_Panel_Update",
               "OpenUI_Panel_ServerDown", "OpenUI_Leaderboards", "OpenUI_Results", "ChangeImageNotificationStatus",
               "BackBtn", "OpenUI_OtherPlayerStats", "SetInfo"});
  }
};

// The header, the shop and the other player's profile panel.
class ScreenRecorder : public CallRecorder {
 public:
  void actions(Actions& a) override { record(a, {"SetAvatar", "SetAvatarList", "GetReward", "SetInfo"}); }
};

}  // namespace wordgame::testing
