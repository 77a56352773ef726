#pragma once
// Stands in for a screen controller: records which of the panel operations were called, so
// backend tests need not depend on the screens.
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/component.h"

namespace wordgame::testing {

class PanelRecorder : public Component {
 public:
  std::vector<std::string> calls;

  void actions(Actions& a) override {
    for (const char* name : {"OpenUI_Panel_NoConnection", "OpenUI_Panel_GeneralError",
                             "OpenUI_Panel_Update", "OpenUI_Panel_ServerDown", "SetInfo"}) {
      a(name, [this, name] { calls.emplace_back(name); });
    }
  }
};

}  // namespace wordgame::testing
