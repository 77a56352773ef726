#pragma once
// Deep links into the running application: the link it was started with, and links that arrive
// while it runs (from a second process, or from automation). There is one receiver; links reach
// it on the main thread.
#include <functional>
#include <string>

#include "engine/handle.h"

namespace wordgame {

class Component;

class DeepLinks {
 public:
  using Receiver = std::function<void(const std::string& url)>;
  virtual ~DeepLinks() = default;
  // The link the application was started with; empty when none.
  virtual std::string launchLink() const = 0;
  // Makes `receiver`, owned by `owner`, the one receiver; it is dropped when `owner` dies.
  virtual void subscribe(Handle<Component> owner, Receiver receiver) = 0;
  // The component that owns the current receiver (empty when there is none or it died).
  virtual Handle<Component> receiverOwner() const = 0;
  // Hands `url` to the receiver on the main thread in a later frame. Safe from any thread. A link
  // that arrives with no receiver is dropped (logged without its query).
  virtual void deliver(std::string url) = 0;
};

// `url` up to its query: what may be logged of a link (the query can carry a sign-in code).
std::string linkWithoutQuery(const std::string& url);

}  // namespace wordgame
