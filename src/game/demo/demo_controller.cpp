/*
 * Runs a small panel screen on delayed calls and one endless routine. start schedules the first
 * status and the counter; OpenPanel and ClosePanel set opposite animator flags and share
 * hidePanel_, the id of the pending hide.
 */
#include "game/demo/demo_controller.h"

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/ui/animator.h"
#include "game/common/member_actions.h"

namespace wordgame {

void DemoController::fields(Fields& f) {
  f("Panel", Panel);
  f("StatusText", StatusText);
  f("CounterText", CounterText);
  f("StatusDelay", StatusDelay);
  f("CloseDelay", CloseDelay);
  f("ReadyStatus", ReadyStatus);
  f("OpenStatus", OpenStatus);
  f("ClosedStatus", ClosedStatus);
}

void DemoController::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("OpenPanel", &DemoController::OpenPanel);
  a("ClosePanel", &DemoController::ClosePanel);
}

void DemoController::start() {
  invoke([this] { setStatus(ReadyStatus); }, StatusDelay);
  startRoutine([this] { return CountSeconds(); });
}

void DemoController::update() {
  // The key counts only while the panel is active.
  if (engine().input().backPressed() && Panel && Panel->activeSelf()) ClosePanel();
}

void DemoController::OpenPanel() {
  if (!Panel) return;
  // A close still in its exit tween must not hide the panel that is opening again.
  cancelInvoke(hidePanel_);
  hidePanel_ = 0;
  Panel->setActive(true);
  if (auto* animator = Panel->get<Animator>()) {
    animator->set("Open", true);
    animator->set("Exit", false);
  }
  setStatus(OpenStatus);
}

void DemoController::ClosePanel() {
  if (!Panel || !Panel->activeSelf()) return;
  if (auto* animator = Panel->get<Animator>()) {
    animator->set("Open", false);
    animator->set("Exit", true);
  }
  // The panel stays active during its exit, so a second close can arrive. It replaces the pending
  // hide: with a 0.35 s delay, closing again after 0.2 s hides the panel at 0.55 s.
  cancelInvoke(hidePanel_);
  hidePanel_ = invoke(
      [this] {
        // Cleared first, so no later cancel uses a spent id.
        hidePanel_ = 0;
        if (Panel) Panel->setActive(false);
        setStatus(ClosedStatus);
      },
      CloseDelay);
}

Routine DemoController::CountSeconds() {
  while (true) {
    // Written before the wait, so the text starts at 0 and shows 1 a second later.
    if (CounterText) CounterText->text = std::to_string(counted_);
    co_await seconds(1.0);
    ++counted_;
  }
}

void DemoController::setStatus(const std::string& text) {
  if (StatusText) StatusText->text = text;
}

void registerDemoComponents(ComponentRegistry& registry) {
  registry.add<DemoController>("DemoController");
}

}  // namespace wordgame
