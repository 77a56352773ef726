// Input commands: each queues its events on the engine's input and runs one frame, in whose
// input phase they are delivered (as a front end would between two frames).
#include "common/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "frontend/headless/control_session.h"

namespace wordgame::control {
namespace {

// Maps the protocol's own key names onto the engine's, for the key command.
Key engineKey(ControlKey key) {
  switch (key) {
    case ControlKey::Enter: return Key::Enter;
    case ControlKey::Backspace: return Key::Backspace;
    case ControlKey::Escape: return Key::Escape;
    case ControlKey::Left: return Key::Left;
    case ControlKey::Right: return Key::Right;
    case ControlKey::Up: return Key::Up;
    case ControlKey::Down: return Key::Down;
    case ControlKey::Tab: return Key::Tab;
    case ControlKey::BackTab: return Key::BackTab;
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  return Key::Escape;
}

}  // namespace

// Refuses a tap that could have no effect, so a script gets a reason instead of a silent ok.
Json ControlSession::handle(const TapCommand& command) {
  auto target = liveTarget(command.target);
  if (!target.ok()) return errorReply(target.error().message);
  Object& object = *target.value();
  auto* button = object.get<Button>();
  auto* field = object.get<InputField>();
  // An InputField alone is enough. The two checks below concern only a Button, so a field without
  // one goes straight to the tap.
  if (button == nullptr && field == nullptr)
    return errorReply("object \"" + object.path() + "\" has no Button");
  if (button != nullptr && !button->isLive())
    return errorReply("the Button of \"" + object.path() + "\" is disabled");
  if (button != nullptr && !button->interactable)
    return errorReply("the Button of \"" + object.path() + "\" is not interactable");
  engine_.input().tap(object.ref());
  runFrame();
  Json reply = okReply();
  reply["target"] = object.path();
  return reply;
}

Json ControlSession::handle(const PointerCommand& command) {
  Vec2 position{static_cast<float>(command.x), static_cast<float>(command.y)};
  Object* hit = Input::hitTest(engine_, position);
  // The release is queued whether or not the hit test found an object. The hit serves only the
  // reply, so a miss still gives ok, with a null "hit".
  engine_.input().pointerRelease(position);
  runFrame();
  Json reply = okReply();
  reply["hit"] = hit != nullptr ? Json(hit->path()) : Json(nullptr);
  return reply;
}

Json ControlSession::handle(const BackCommand&) {
  engine_.input().back();
  runFrame();
  return okReply();
}

// The whole text is decoded before anything is queued, so invalid UTF-8 leaves no half-typed input
// behind. One frame then delivers the text event together with a key press for each code point.
Json ControlSession::handle(const TypeCommand& command) {
  auto characters = utf8::decode(command.text);
  if (!characters) return errorReply("type: the text is not valid UTF-8");
  engine_.input().text(command.text);
  for (char32_t c : *characters) engine_.input().keyPress(c);
  runFrame();
  Json reply = okReply();
  // Counts code points, not bytes: "é" as U+00E9 is two bytes but one character.
  reply["characters"] = characters->size();
  return reply;
}

Json ControlSession::handle(const KeyCommand& command) {
  engine_.input().keyPress(engineKey(command.key));
  runFrame();
  return okReply();
}

}  // namespace wordgame::control
