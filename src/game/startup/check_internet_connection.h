#pragma once
// CheckInternetConnection: the reachability watch on the manager object. After every frame's
// updates it asks whether the network is reachable; five seconds of game time without it open
// the no-connection panel of the current screen, every further frame until it comes back.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "game/backend/scene_controllers.h"
#include "game/common/match_link.h"

namespace wordgame {

class CheckInternetConnection : public Component {
 public:
  std::string sceneName;
  float time = 5.0f;  // seconds left before the panel opens

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void start() override;
  void lateUpdate() override;

  void ShowPanel();
  void OpenLoading();
  void CloseLoading();

 private:
  OnceLogger panelFailures_;
  bool reachable();
  MatchLink* matchLink();
  Handle<MatchLink> link_;
  std::string linkLookedUpIn_;
  double nextLinkLookup_ = 0;
  void setLoadingOverlay(bool shown);
};

}  // namespace wordgame
