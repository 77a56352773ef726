// Commands that reach platform services: forcing the advert service and handing in a deep link.
#include "frontend/headless/control_session.h"
#include "platform/adverts.h"
#include "platform/deep_links.h"

namespace wordgame::control {

Json ControlSession::handle(const AdvertsCommand& command) {
  auto* adverts = engine_.service<AdvertService>();
  if (adverts == nullptr) return errorReply("no advert service in this build");
  switch (command.mode) {
    case AdvertMode::Fill: adverts->setForcing(AdvertForcing::Fill); break;
    case AdvertMode::NoFill: adverts->setForcing(AdvertForcing::NoFill); break;
    case AdvertMode::ShowError: adverts->setForcing(AdvertForcing::ShowError); break;
    case AdvertMode::Auto: adverts->setForcing(std::nullopt); break;
  }
  return okReply();
}

// The link goes the way a link from a second process goes (through the main-thread queue); one
// frame runs so the receiver has it before the next command.
Json ControlSession::handle(const DeepLinkCommand& command) {
  auto* links = engine_.service<DeepLinks>();
  if (links == nullptr) return errorReply("no deep-link service in this build");
  links->deliver(command.url);
  runFrame();
  return okReply();
}

}  // namespace wordgame::control
