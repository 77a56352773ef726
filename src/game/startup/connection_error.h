#pragma once
// ConnectionError: on an error panel, its OK control tears down the persistent objects (adverts,
// manager, banner, match link) and starts again at the loading scene.
#include "engine/component.h"
#include "game/common/game_constants.h"

namespace wordgame {

class ConnectionError : public Component {
 public:
  void actions(Actions& a) override;
  void OkBtn();
};

// The scene the restart loads.
inline constexpr const char* kRestartScene = scenes::kLoading;

}  // namespace wordgame
