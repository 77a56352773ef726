/*
 * Receives sign-in links and passes their codes to the manager's NetHandler, and opens the page
 * where such a sign-in begins. At awake one component becomes the subscriber, handles the link
 * that launched the application, if there was one, and then persists across scenes. Launch links
 * and later ones take the same path through onDeepLinkActivated.
 */
#include "game/backend/login_deep_link.h"

#include "engine/engine.h"
#include "game/backend/browser_link.h"
#include "game/backend/net_handler.h"
#include "game/backend/sign_in_link.h"
#include "platform/app_settings.h"
#include "platform/deep_links.h"
#include "platform/os_services.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame {

std::string consentPageUrl(const std::string& serverAddress) {
  return serverAddress + "api/gauth-consent?variant=2";
}

LoginDeepLink* LoginDeepLink::Instance(Engine& engine) {
  auto* links = engine.service<DeepLinks>();
  if (links == nullptr) return nullptr;
  // The cast gives null both when nobody has subscribed and when the owner is some other type.
  return dynamic_cast<LoginDeepLink*>(links->receiverOwner().get());
}

void LoginDeepLink::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("onDeepLinkActivated", &LoginDeepLink::onDeepLinkActivated);
  a("OpenSignInPage", &LoginDeepLink::OpenSignInPage);
}

void LoginDeepLink::awake() {
  auto* links = engine().service<DeepLinks>();
  if (links == nullptr) {
    engine().log().line("LoginDeepLink: no deep-link service");
    return;
  }
  if (links->receiverOwner()) return;  // a receiver runs already; this copy stays inert
  // The callback holds a handle rather than this, so a link arriving after the component is
  // destroyed does nothing.
  auto self = handleTo(this);
  links->subscribe(ref(), [self](const std::string& url) {
    if (LoginDeepLink* me = self.get()) me->onDeepLinkActivated(url);
  });
  // The launch link is asked for explicitly, after subscribing, and goes through the same checks
  // as a later one.
  const std::string opened = links->launchLink();
  if (!opened.empty()) {
    onDeepLinkActivated(opened);
  } else {
    deeplinkURL = "[none]";
  }
  engine().dontDestroyOnLoad(object().ref());
}

void LoginDeepLink::onDeepLinkActivated(const std::string& url) {
  // Stored before the checks, so a rejected link is kept here as well.
  deeplinkURL = url;
  auto code = signInCodeFromLink(url);
  if (!code.ok()) {
    engine().log().line("Deep link ignored (" + code.error().message + "): " + linkWithoutQuery(url));
    return;
  }
  Handle<NetHandler> net = findOnGameManager<NetHandler>(engine());
  // The manager may be absent or no longer live, for instance while it is being replaced; the code
  // is then dropped, not queued.
  if (!net || !net->isLive()) {
    engine().log().line("Deep link ignored (no active manager): " + linkWithoutQuery(url));
    return;
  }
  engine().log().line("Deep link: signing in");
  net->SetRegisterGmail(code.value());
}

void LoginDeepLink::OpenSignInPage() {
  std::string server;
  // The manager's own address wins; the application settings serve only when there is no manager
  // or its address is empty.
  if (Handle<NetHandler> net = findOnGameManager<NetHandler>(engine())) server = net->ServerAddress;
  if (server.empty())
    if (const auto* settings = engine().service<AppSettings>()) server = settings->serverBaseUrl;
  if (server.empty()) {
    engine().log().line("LoginDeepLink: cannot open the sign-in page");
    return;
  }
  openInBrowser(engine(), consentPageUrl(server), "LoginDeepLink");
}

}  // namespace wordgame
