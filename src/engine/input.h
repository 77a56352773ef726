#pragma once
// Input: the input model the front end feeds and components poll.
//
// The front end (main thread, between frames) queues events: pointerRelease, back, keyPress,
// text, tap. In the frame's input phase the queued events become this frame's state:
//   - each pointer release hit-tests the live tree (topmost in draw order: later siblings and
//     deeper children are on top; live Buttons and Images with raycastTarget are hit; a hit
//     Image blocks what is under it), clicks the nearest Button at or above the hit object and
//     focuses an InputField there (a release elsewhere clears the focus);
//   - each tap clicks the Button of its object (or focuses its InputField);
//   - text and Backspace go to the focused InputField; Enter submits it.
// During the frame components poll backPressed(), keysPressed(), textEntered(), pointerReleased().
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "engine/geometry.h"
#include "engine/handle.h"

namespace wordgame {

class Engine;
class Button;
class InputField;

// Tab and BackTab (Shift+Tab) move the keyboard focus between controls.
enum class Key { Character, Enter, Backspace, Escape, Left, Right, Up, Down, Tab, BackTab };

struct KeyPress {
  Key key = Key::Character;
  char32_t character = 0;  // for Key::Character
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

class Input {
 public:
  // --- Fed by the front end or the control protocol (main thread). ---
  void pointerRelease(Vec2 canvasPosition);
  void back();
  void keyPress(Key key);
  void keyPress(char32_t character);
  void text(std::string utf8);
  void tap(ObjectRef target);
  // The primary pointer went up after a drag (no click), or a wheel gesture ended: what ends a
  // gesture without a pointer release over a control.
  void pointerLift();

  // --- Polled by components during the frame. ---
  bool backPressed() const { return back_; }
  const std::vector<KeyPress>& keysPressed() const { return keys_; }
  bool keyPressed(Key key) const;
  // All text typed this frame, in order.
  const std::string& textEntered() const { return text_; }
  // The last pointer release of this frame, in canvas coordinates.
  std::optional<Vec2> pointerReleased() const;
  const std::vector<Vec2>& pointerReleases() const { return releases_; }
  // The primary pointer was let go this frame: any release, a drag's end or a wheel gesture.
  bool pointerLifted() const { return lifted_ || !releases_.empty(); }

  // The InputField that receives text, if any.
  Handle<InputField> focused() const { return focus_; }
  void setFocus(Handle<InputField> field) { focus_ = std::move(field); }
  // The control the keyboard has reached (Tab, arrows), which Enter presses and the window rings.
  Handle<Button> focusedButton() const { return buttonFocus_; }
  void setFocusedButton(Handle<Button> button) { buttonFocus_ = std::move(button); }

  // The object a release at `position` would hit (topmost raycast target), or null.
  static Object* hitTest(Engine& engine, Vec2 position);
  // Clicks the Button of `target` (or focuses its InputField) at once; fails when it has
  // neither, is not live, or the Button is not interactable.
  Result<void> click(Object& target);

  // Called by the engine in the input phase: turns the queued events into this frame's state
  // and delivers clicks and text.
  void beginFrame(Engine& engine);

 private:
  struct Queued {
    enum class Kind { Release, Back, Key, Text, Tap, Lift } kind;
    Vec2 position;
    KeyPress key;
    std::string text;
    ObjectRef target;
  };
  std::vector<Queued> queue_;
  bool back_ = false;
  bool lifted_ = false;
  std::vector<KeyPress> keys_;
  std::string text_;
  std::vector<Vec2> releases_;
  Handle<InputField> focus_;
  Handle<Button> buttonFocus_;
};

}  // namespace wordgame
