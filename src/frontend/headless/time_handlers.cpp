// Commands that run frames and move time, and the application lifecycle ones.
#include <algorithm>
#include <cmath>

#include "frontend/headless/control_session.h"
#include "platform/reachability.h"

namespace wordgame::control {

Json ControlSession::handle(const AdvanceCommand& command) {
  if (manualClock_ == nullptr) return errorReply("advance needs --clock manual");
  long frames = 0;
  double remaining = command.seconds;
  // The last step is shorter when the time is not a multiple of the step; a tiny remainder
  // left by rounding is not worth a frame of its own.
  while (remaining > 1e-9 && !finished()) {
    double step = std::min(command.step, remaining);
    manualClock_->advance(step);
    remaining -= step;
    runFrame();
    ++frames;
  }
  Json reply = okReply();
  reply["frames"] = frames;
  reply["time"] = engine_.time().time();
  reply["realtime"] = engine_.time().realtime();
  return reply;
}

Json ControlSession::handle(const FramesCommand& command) {
  long frames = 0;
  for (; frames < command.count && !finished(); ++frames) runFrame();
  Json reply = okReply();
  reply["frames"] = frames;
  reply["frameCount"] = engine_.time().frameCount();
  return reply;
}

Json ControlSession::handle(const NetworkCommand& command) {
  auto* reachability = engine_.service<Reachability>();
  if (reachability == nullptr) return errorReply("no Reachability service in this build");
  reachability->setOverride(command.reachable);
  Json reply = okReply();
  reply["reachable"] = reachability->reachable();
  return reply;
}

Json ControlSession::handle(const PauseCommand& command) {
  engine_.pause(command.paused);
  Json reply = okReply();
  reply["paused"] = engine_.paused();
  return reply;
}

Json ControlSession::handle(const QuitCommand&) {
  if (!engine_.quitRequested()) engine_.quit();
  quit_ = true;
  return okReply();
}

}  // namespace wordgame::control
