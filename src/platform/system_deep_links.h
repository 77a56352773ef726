#pragma once
// DeepLinks for one engine: the launch link from the command line and a main-thread hand-over of
// links delivered from any thread (the socket listener's thread, the control protocol).
#include <functional>
#include <string>

#include "platform/deep_links.h"

namespace wordgame {

class SystemDeepLinks final : public DeepLinks {
 public:
  using Executor = std::function<void(std::function<void()>)>;
  using LineSink = std::function<void(const std::string&)>;

  SystemDeepLinks(Executor mainThread, std::string launchLink, LineSink log);

  std::string launchLink() const override { return launchLink_; }
  void subscribe(Handle<Component> owner, Receiver receiver) override;
  Handle<Component> receiverOwner() const override;
  void deliver(std::string url) override;

 private:
  void handOver(const std::string& url);

  Executor mainThread_;
  std::string launchLink_;
  LineSink log_;
  // Main thread only.
  Handle<Component> owner_;
  Receiver receiver_;
};

}  // namespace wordgame
