#pragma once
// AccountRecoverPanel: offers another account's token; OK adopts it and restarts the start-up at
// the loading screen, whose fresh manager then runs under that token.
#include <string>

#include "engine/component.h"

namespace wordgame {

class AccountRecoverPanel : public Component {
 public:
  ObjectRef RtlTextName;
  ObjectRef Level;
  std::string Token;  // not a scene field: snapshots must not show it
  std::string sceneName;

  void fields(Fields& f) override;
  void actions(Actions& a) override;

  void setInfo(const std::string& token, const std::string& Name, const std::string& level);
  void OkBtn();
};

}  // namespace wordgame
