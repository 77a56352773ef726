#pragma once
// DemoController: the controller of the "Demo" scene, a small screen for trying the control
// protocol and the front ends before the game's scenes exist. It opens and closes a panel with
// the "Open"/"Exit" animator flags (the panel is hidden after the exit tween; the back key closes
// it too), changes a status text with a delayed call and counts seconds into a text with a
// routine.
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui/text.h"

namespace wordgame {

class DemoController : public Component {
 public:
  // Scene fields.
  ObjectRef Panel;
  Handle<Text> StatusText;
  Handle<Text> CounterText;
  float StatusDelay = 2.0f;   // seconds of game time before the status text changes
  float CloseDelay = 0.35f;   // seconds for the panel's exit tween before it is hidden
  std::string ReadyStatus = "آماده";
  std::string OpenStatus = "پنل باز است";
  std::string ClosedStatus = "پنل بسته شد";

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void start() override;
  void update() override;

  void OpenPanel();
  void ClosePanel();

  // Seconds counted by the routine so far.
  int countedSeconds() const { return counted_; }

 private:
  Routine CountSeconds();
  void setStatus(const std::string& text);

  int counted_ = 0;
  InvokeId hidePanel_ = 0;
};

void registerDemoComponents(ComponentRegistry& registry);

}  // namespace wordgame
