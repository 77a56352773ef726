// wait: runs frames until a condition holds or a real-time limit passes. Network replies reach
// the game in real time even with a manual clock, so a test cannot know how many frames to run.
#include <chrono>
#include <thread>

#include "engine/geometry.h"
#include "engine/input.h"
#include "engine/tree_snapshot.h"
#include "frontend/headless/control_session.h"

namespace wordgame::control {
namespace {

// The text an object shows: its Text, else its InputField.
std::optional<std::string> shownText(Object& object) {
  // Component order decides when an object has both types. One whose "text" is missing or not a
  // string is passed over, and the search goes on.
  for (const auto& component : object.components()) {
    if (component->typeName() != "Text" && component->typeName() != "InputField") continue;
    Json fields = inspectFields(*component);
    if (fields.contains("text") && fields["text"].is_string()) return fields["text"].get<std::string>();
  }
  return std::nullopt;
}

// The object a tap at the centre of `object` reaches, as a finger's tap would be hit-tested.
Object* tapTargetAtCentre(Engine& engine, const Object& object) {
  // The centre is taken in world coordinates: an area with x 100 and width 40 is tapped at x 120.
  const Rect area = worldRect(object);
  return Input::hitTest(engine, Vec2{area.x + area.w / 2, area.y + area.h / 2});
}

// The walk starts at `object` itself, so an object is within itself, and a hit on a child such as
// a button's label counts for the button. A null `object`, meaning the tap hit nothing, gives
// false.
bool isWithin(const Object* object, const Object& ancestor) {
  for (; object != nullptr; object = object->parent()) {
    if (object == &ancestor) return true;
  }
  return false;
}

}  // namespace

// A missing object makes the condition false, not an error, so a wait may start before the object
// exists.
bool ControlSession::conditionHolds(const Condition& condition) {
  switch (condition.kind) {
    case Condition::Kind::SceneIs:
      // The pending check matters when the active scene is being loaded again: its name already
      // matches, but the wait must last until the load is done.
      return engine_.activeSceneName() == condition.subject && !engine_.sceneLoadPending();
    case Condition::Kind::Live: {
      Object* object = anyObject(condition.subject);
      return object != nullptr && object->activeInHierarchy();
    }
    case Condition::Kind::Reachable: {
      Object* object = anyObject(condition.subject);
      if (object == nullptr || !object->activeInHierarchy()) return false;
      return isWithin(tapTargetAtCentre(engine_, *object), *object);
    }
    case Condition::Kind::TextEquals: {
      Object* object = anyObject(condition.subject);
      if (object == nullptr || !object->activeInHierarchy()) return false;
      // Compares an optional with a string, so an object that shows no text does not match even an
      // empty value.
      return shownText(*object) == condition.value;
    }
    case Condition::Kind::ValueEquals: {
      Object* object = anyObject(condition.subject);
      if (object == nullptr) return false;
      // Unlike the text condition this accepts inactive objects. A selector that fails counts as
      // not yet true, so a misspelt one runs into the time limit, and describe then gives the
      // selector's error.
      auto value = selectValue(*object, condition.selector);
      return value.ok() && snapshotValueEquals(value.value(), condition.value);
    }
  }
  return false;
}

// Words the condition for the timeout reply. The current state is looked up again here, so the
// message shows what stood in the way when the wait gave up.
std::string ControlSession::describe(const Condition& condition) {
  switch (condition.kind) {
    case Condition::Kind::SceneIs:
      return "scene \"" + condition.subject + "\" (active: \"" + engine_.activeSceneName() + "\")";
    case Condition::Kind::Live:
      return "object \"" + condition.subject + "\" to be live";
    case Condition::Kind::Reachable: {
      std::string now = "missing or not live";
      if (Object* object = anyObject(condition.subject); object != nullptr && object->activeInHierarchy()) {
        Object* hit = tapTargetAtCentre(engine_, *object);
        now = hit != nullptr ? "reaches \"" + hit->path() + "\"" : "reaches nothing";
      }
      return "a tap on the centre of \"" + condition.subject + "\" to reach it (now " + now + ")";
    }
    case Condition::Kind::TextEquals: {
      std::string now = "missing or not live";
      if (Object* object = anyObject(condition.subject); object != nullptr && object->activeInHierarchy())
        now = "\"" + shownText(*object).value_or("") + "\"";
      return "text of \"" + condition.subject + "\" to be \"" + condition.value + "\" (now " + now + ")";
    }
    case Condition::Kind::ValueEquals: {
      std::string now = "no such object";
      if (Object* object = anyObject(condition.subject)) {
        auto value = selectValue(*object, condition.selector);
        now = value.ok() ? ControlSession::replyLine(value.value()) : value.error().message;
      }
      return condition.selector + " of \"" + condition.subject + "\" to be " + condition.value + " (now " + now + ")";
    }
  }
  return "?";
}

// The condition is tested before the limit, and before the first frame. One that already holds
// replies with 0 frames, a timeout of 0 still gets one test, and a condition met by the last frame
// succeeds even if that frame ran past the limit.
Json ControlSession::handle(const WaitCommand& command) {
  if (command.step > 0 && manualClock_ == nullptr)
    return errorReply("wait with a step needs --clock manual");
  using Steady = std::chrono::steady_clock;
  // A steady clock, so changes to the system time neither stretch nor cut the limit. It measures
  // real time, whatever the game clock does.
  const auto start = Steady::now();
  const auto limit = std::chrono::duration<double>(command.timeoutSeconds);
  long frames = 0;
  while (!conditionHolds(command.condition)) {
    // A finished session ends the wait too, as further frames could not be expected to fulfil the
    // condition.
    if (Steady::now() - start >= limit || finished()) {
      return errorReply("wait: timed out after " + std::to_string(frames) + " frames waiting for " +
                        describe(command.condition));
    }
    // The clock moves before the frame so that this frame sees the step. Without a step the wait
    // leaves the clock alone and works with either kind; the check at the top guarantees
    // manualClock_ here.
    if (command.step > 0) manualClock_->advance(command.step);
    runFrame();
    ++frames;
    // Give the network threads the processor between frames instead of spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Json reply = okReply();
  reply["frames"] = frames;
  reply["seconds"] = std::chrono::duration<double>(Steady::now() - start).count();
  return reply;
}

}  // namespace wordgame::control
