#pragma once
// LoginDeepLink: the receiver of sign-in deep links. The first one created subscribes to the
// platform's deep links for the whole run (its object persists); a later copy stays inert. A link
// "wordgame://signin?CODE" hands the code to NetHandler's exchange; any other link, or one
// without a code, changes nothing and is logged without its query (which may carry a code).
#include <string>

#include "engine/component.h"

namespace wordgame {

class LoginDeepLink : public Component {
 public:
  // The last link received; "[none]" when the application was not opened by one. Not a scene
  // field: snapshots must not show a code.
  std::string deeplinkURL;

  // The receiver subscribed for this engine, or null.
  static LoginDeepLink* Instance(Engine& engine);

  void actions(Actions& a) override;
  void awake() override;

  void onDeepLinkActivated(const std::string& url);
  // Opens the server's consent page in the browser; the sign-in ends in a deep link.
  void OpenSignInPage();
};

// The consent page on the server at `serverAddress` (which ends in "/").
std::string consentPageUrl(const std::string& serverAddress);

}  // namespace wordgame
