#pragma once
// LoadingPanel: the watchdog on a loading overlay. Each time the overlay is shown it counts 30
// seconds of game time down; at zero, and every frame after while it stays visible, it opens the
// no-connection panel of the current screen. Hiding the overlay stops the count.
#include <string>

#include "engine/component.h"
#include "game/backend/scene_controllers.h"

namespace wordgame {

class LoadingPanel : public Component {
 public:
  std::string sceneName;
  bool flag = false;
  float time = 30.0f;

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  void CheckScene();

 private:
  OnceLogger panelFailures_;
};

}  // namespace wordgame
