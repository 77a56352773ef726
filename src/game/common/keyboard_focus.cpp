#include "game/common/keyboard_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/geometry.h"
#include "engine/ui.h"

namespace wordgame {
namespace {

constexpr float kRowTolerance = 12;  // canvas units: controls this close in height share a row
constexpr float kScreenWidth = 720;  // the canvas
constexpr float kScreenHeight = 1280;

bool within(const Object* object, const Object& ancestor) {
  for (; object; object = object->parent())
    if (object == &ancestor) return true;
  return false;
}

void collect(Object& object, std::vector<Button*>& out) {
  if (!object.activeInHierarchy()) return;
  if (Button* button = object.get<Button>(); button && button->isLive() && button->interactable) out.push_back(button);
  for (const auto& child : object.children()) collect(*child, out);
}

}  // namespace

Object* KeyboardFocus::layerInView() {
  Object* hit = Input::hitTest(engine(), Vec2{kScreenWidth / 2, kScreenHeight / 2});
  if (hit == nullptr) return &object();  // nothing over the middle: the whole screen
  Object* layer = hit;
  while (layer->parent() && layer->parent()->parent() && layer->parent()->name() != "SafeArea")
    layer = layer->parent();
  return layer;
}

std::vector<Button*> KeyboardFocus::controlsOf(Object& layer) {
  std::vector<Button*> controls;
  collect(layer, controls);
  std::vector<std::pair<Rect, Button*>> placed;
  for (Button* b : controls) {
    const Rect r = worldRect(b->object());
    // A control scrolled out of the screen (a league card beside the one in view) is skipped:
    // the ring would vanish with it.
    const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    if (centre.x < 0 || centre.x > kScreenWidth || centre.y < 0 || centre.y > kScreenHeight) continue;
    placed.emplace_back(r, b);
  }
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
    const float ay = a.first.y + a.first.h / 2, by = b.first.y + b.first.h / 2;
    if (std::fabs(ay - by) > kRowTolerance) return ay < by;
    return a.first.x + a.first.w / 2 > b.first.x + b.first.w / 2;  // right to left
  });
  controls.clear();
  for (const auto& [rect, button] : placed) controls.push_back(button);
  return controls;
}

void KeyboardFocus::update() {
  Input& input = engine().input();
  Button* focused = input.focusedButton().get();
  if (focused != nullptr && !focused->isLive()) {
    input.setFocusedButton({});
    focused = nullptr;
  }
  // Text goes to a field or the board; letters typed on the board leave the controls.
  if (input.focused() || !input.textEntered().empty()) {
    if (focused != nullptr) input.setFocusedButton({});
    return;
  }
  int step = 0;
  bool press = false;
  for (const KeyPress& key : input.keysPressed()) {
    if (key.key == Key::Tab || key.key == Key::Down) step = 1;
    else if (key.key == Key::BackTab || key.key == Key::Up) step = -1;
    else if (key.key == Key::Enter) press = true;
  }
  if (step == 0 && !press && focused == nullptr) return;
  Object* layer = layerInView();
  if (focused != nullptr && (layer == nullptr || !within(&focused->object(), *layer)) &&
      !(layer != nullptr && controlsOf(*layer).empty() && within(&focused->object(), object()))) {
    input.setFocusedButton({});  // the layer it belonged to has gone
    focused = nullptr;
  }
  if (press && focused != nullptr) {
    focused->click();
    return;
  }
  if (step == 0 || layer == nullptr) return;
  std::vector<Button*> controls = controlsOf(*layer);
  // A layer without controls (the board) leaves the screen's own controls to walk.
  if (controls.empty() && layer != &object()) controls = controlsOf(object());
  if (controls.empty()) return;
  const auto at = std::find(controls.begin(), controls.end(), focused);
  const int n = static_cast<int>(controls.size());
  int next = 0;
  if (at == controls.end()) next = step > 0 ? 0 : n - 1;
  else next = ((static_cast<int>(at - controls.begin()) + step) % n + n) % n;
  Button* chosen = controls[static_cast<std::size_t>(next)];
  input.setFocusedButton(chosen->handleTo(chosen));
}

}  // namespace wordgame
