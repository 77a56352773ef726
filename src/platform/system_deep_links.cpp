/*
 * Each delivered link is queued on the main-thread executor and handed there to the current
 * receiver, or dropped with a log line when no owner or receiver is set at that moment.
 */
#include "platform/system_deep_links.h"

#include "engine/component.h"

namespace wordgame {

// With no '?' in the address, find gives npos and substr keeps the whole string.
std::string linkWithoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

SystemDeepLinks::SystemDeepLinks(Executor mainThread, std::string launchLink, LineSink log)
    : mainThread_(std::move(mainThread)), launchLink_(std::move(launchLink)), log_(std::move(log)) {}

void SystemDeepLinks::subscribe(Handle<Component> owner, Receiver receiver) {
  owner_ = std::move(owner);
  receiver_ = std::move(receiver);
}

Handle<Component> SystemDeepLinks::receiverOwner() const { return owner_; }

void SystemDeepLinks::deliver(std::string url) {
  mainThread_([this, url = std::move(url)] { handOver(url); });
}

void SystemDeepLinks::handOver(const std::string& url) {
  if (!owner_ || !receiver_) {
    if (log_) log_("Deep link dropped, no receiver: " + linkWithoutQuery(url));
    return;
  }
  receiver_(url);
}

}  // namespace wordgame
