/*
 * Queues input events and, once per frame, replays them in arrival order as polled state, clicks
 * and text edits. The feeding methods only append to queue_; beginFrame clears the previous
 * frame's state, takes the queue and handles each event. A release is hit-tested against the
 * object tree and then climbs the parents to a control, while a tap goes straight to click. focus_
 * outlives the frame, so it also directs keys and text that arrive later.
 */
#include "engine/input.h"

#include "engine/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"

namespace wordgame {
namespace {

template <class T>
T* liveComponent(const Object& o) {
  // A component that is not live is passed over, so it does not hide a live one of the same type
  // further on.
  for (const auto& c : o.components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && t->isLive()) return t;
  }
  return nullptr;
}

bool isRaycastTarget(const Object& o) {
  for (const auto& c : o.components()) {
    if (!c->isLive()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get())) {
      // An Image with raycastTarget off does not settle the matter: a live Button or InputField on
      // the same object still makes it a target.
      if (image->raycastTarget) return true;
    } else if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const InputField*>(c.get())) {
      return true;
    }
  }
  return false;
}

// A panel whose Animator has "Exit" set is closing: it is fading out (and is hidden when its
// tween ends), so neither it nor anything on it takes a pointer.
bool isClosing(const Object& o) {
  const auto* animator = liveComponent<Animator>(o);
  return animator != nullptr && animator->get("Exit");
}

// Pre-order = draw order, so the last hit is the topmost.
void hitWalk(Object& o, const Rect& parentRect, Vec2 parentScale, Vec2 p, Object*& hit) {
  // Returning here skips the whole subtree, so children of a closing panel are not tested either.
  if (!o.activeInHierarchy() || isClosing(o)) return;
  const Rect r = placeInParent(o, parentRect, parentScale);
  // Children are walked even when the point lies outside this rectangle, because a child may
  // extend beyond its parent. A later hit overwrites this one.
  if (r.contains(p) && isRaycastTarget(o)) hit = &o;
  const Vec2 scale{parentScale.x * o.scale.x, parentScale.y * o.scale.y};
  for (std::size_t i = 0; i < o.children().size(); ++i) {
    hitWalk(*o.children()[i], r, scale, p, hit);
  }
}

}  // namespace

void Input::pointerRelease(Vec2 canvasPosition) {
  queue_.push_back({Queued::Kind::Release, canvasPosition, {}, {}, {}});
}
void Input::back() { queue_.push_back({Queued::Kind::Back, {}, {}, {}, {}}); }
void Input::keyPress(Key key) { queue_.push_back({Queued::Kind::Key, {}, {key, 0}, {}, {}}); }
void Input::keyPress(char32_t character) {
  queue_.push_back({Queued::Kind::Key, {}, {Key::Character, character}, {}, {}});
}
void Input::text(std::string utf8) {
  queue_.push_back({Queued::Kind::Text, {}, {}, std::move(utf8), {}});
}
void Input::tap(ObjectRef target) {
  queue_.push_back({Queued::Kind::Tap, {}, {}, {}, std::move(target)});
}

bool Input::keyPressed(Key key) const {
  for (const auto& k : keys_) {
    if (k.key == key) return true;
  }
  return false;
}

void Input::pointerLift() { queue_.push_back({Queued::Kind::Lift, {}, {}, {}, {}}); }

std::optional<Vec2> Input::pointerReleased() const {
  if (releases_.empty()) return std::nullopt;
  return releases_.back();
}

Object* Input::hitTest(Engine& engine, Vec2 position) {
  Object* hit = nullptr;
  // The canvas and scale (1, 1) are the same starting values worldRect uses, so hit areas agree
  // with the computed rectangles. Later roots win over earlier ones.
  const Rect canvas{0, 0, engine.screen().canvas.x, engine.screen().canvas.y};
  for (Object* root : engine.roots()) hitWalk(*root, canvas, {1, 1}, position, hit);
  return hit;
}

Result<void> Input::click(Object& target) {
  if (!target.activeInHierarchy()) return fail("object \"" + target.path() + "\" is not live");
  // An InputField takes precedence over a Button on the same object. Parents are not searched
  // here, unlike for a release.
  if (auto* field = liveComponent<InputField>(target)) {
    focus_ = field->handleTo(field);
    return {};
  }
  Button* button = liveComponent<Button>(target);
  if (button == nullptr) return fail("object \"" + target.path() + "\" has no live Button");
  if (!button->interactable) {
    return fail("the Button of \"" + target.path() + "\" is not interactable");
  }
  button->click();
  return {};
}

void Input::beginFrame(Engine& engine) {
  back_ = false;
  lifted_ = false;
  keys_.clear();
  text_.clear();
  releases_.clear();
  std::vector<Queued> queue;
  // Swapping first means that an event queued by a click handler lands in the emptied queue_ and
  // waits for the next frame, and the vector being looped over never changes.
  queue.swap(queue_);
  for (Queued& event : queue) {
    switch (event.kind) {
      case Queued::Kind::Release: {
        releases_.push_back(event.position);
        // The nearest Button or InputField at or above the topmost hit object receives it.
        Object* hit = hitTest(engine, event.position);
        bool handled = false;
        for (Object* o = hit; o != nullptr && !handled; o = o->parent()) {
          if (auto* field = liveComponent<InputField>(*o)) {
            focus_ = field->handleTo(field);
            handled = true;
          } else if (auto* button = liveComponent<Button>(*o)) {
            // Focus is cleared before the click, so a handler that sets the focus to a field keeps
            // it.
            focus_ = {};
            button->click();
            handled = true;
          }
        }
        // A release on empty space, or on an Image with no control above it, ends up here.
        if (!handled) focus_ = {};
        break;
      }
      case Queued::Kind::Back:
        back_ = true;
        break;
      case Queued::Kind::Lift:
        lifted_ = true;
        break;
      case Queued::Kind::Key:
        // The key is recorded for polling whether or not a field is focused.
        keys_.push_back(event.key);
        // The focus is looked up again for each event, since an earlier one in the same queue may
        // have moved it or destroyed the field.
        if (InputField* field = focus_.get(); field != nullptr && field->isLive()) {
          if (event.key.key == Key::Backspace) field->backspace();
          if (event.key.key == Key::Enter) field->submitText();
        }
        break;
      case Queued::Kind::Text:
        text_ += event.text;
        if (InputField* field = focus_.get(); field != nullptr && field->isLive()) {
          field->appendText(event.text);
        }
        break;
      case Queued::Kind::Tap:
        // The handle is resolved only now, because the object may have been destroyed since the
        // tap was queued.
        if (Object* target = event.target.get()) {
          if (Result<void> r = click(*target); !r.ok()) engine.log().line("tap: " + r.error().message);
        } else {
          engine.log().line("tap: the target object is gone");
        }
        break;
    }
  }
}

}  // namespace wordgame
