#pragma once
// AccountRecoverPanel: moves an account between devices. Opened from the profile, it shows this
// account's recovery code (asked for each time it opens) for the other device, and takes a code
// from another device: the account it names (name, level) is offered, and OK adopts its token and
// restarts the start-up at the loading screen, whose fresh manager then runs under that token.
#include <string>

#include "engine/component.h"

namespace wordgame {

class AccountRecoverPanel : public Component {
 public:
  ObjectRef RtlTextName;
  ObjectRef Level;
  std::string Token;  // not a scene field: snapshots must not show it
  std::string sceneName;
  ObjectRef OwnCode;    // Text: this account's recovery code
  ObjectRef CodeField;  // InputField: a code from another device
  ObjectRef Found;      // shown once a code named an account: its name, level and OK
  ObjectRef Message;    // Text: what went wrong, or that a search runs

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void onEnable() override;

  void setInfo(const std::string& token, const std::string& Name, const std::string& level);
  void OkBtn();
  // Sends the code typed into CodeField.
  void Find();
  void ShowOwnCode(const std::string& code);
  void ShowMessage(const std::string& text);
};

}  // namespace wordgame
