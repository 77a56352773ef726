/*
 * Supplies the arithmetic and object handling for lists that grow as they are scrolled. A screen
 * builds firstWindow() rows, watches the scroll position, and asks nextWindowAtBottom() how far to
 * extend. The screen itself keeps the built count and sets the content height.
 */
#include "game/menu/meta_list.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/ui.h"

namespace wordgame {

int firstWindow(int n, int window) { return std::clamp(n, 0, window); }

// Of 25 rows in windows of 10, the ends are 10, 20 and 25.
int nextWindowEnd(int built, int n, int window) { return n - built <= window ? n : built + window; }

bool atBottom(const ScrollView& view) { return view.normalizedPosition.y <= 0.05f; }

bool ScrollWatch::moved(const ObjectRef& list) {
  const ScrollView* view = list ? list->get<ScrollView>() : nullptr;
  if (view == nullptr) return false;
  const float y = view->normalizedPosition.y;
  // The initial -1 marks that nothing has been recorded yet.
  const bool changed = last_ >= 0 && y != last_;
  last_ = y;
  return changed;
}

std::optional<int> nextWindowAtBottom(const ObjectRef& list, int built, int n, int window) {
  const ScrollView* view = list ? list->get<ScrollView>() : nullptr;
  if (view == nullptr || !atBottom(*view) || built >= n) return std::nullopt;
  return nextWindowEnd(built, n, window);
}

float parseScore(const std::string& text) {
  float value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, error] = std::from_chars(first, last, value);
  // The whole text must be a number: "12x" counts as 0, not 12.
  if (error != std::errc() || end != last || !std::isfinite(value)) return 0;
  return value;
}

void clearRows(const ObjectRef& content) {
  if (!content) return;
  Engine& engine = content->engine();
  for (const auto& child : content->children()) engine.destroy(child->ref());
}

void setContentHeight(const ObjectRef& content, float height) {
  if (content) content->rect().size.y = height;
}

Object* copyRowObject(Engine& engine, const ObjectRef& rowTemplate, const ObjectRef& content, int index, float pitch,
                      std::string name, std::string_view owner) {
  if (!rowTemplate || !content) {
    engine.log().line(std::string(owner) + ": no row template or list content in the scene");
    return nullptr;
  }
  auto made = engine.instantiate(rowTemplate, content);
  if (!made.ok()) {
    engine.log().line(std::string(owner) + ": " + made.error().message);
    return nullptr;
  }
  made.value()->setName(std::move(name));
  // Offsets add to the template's own: at 40 with a pitch of 100, row 2 lands at 240.
  made.value()->rect().position.y += static_cast<float>(index) * pitch;
  made.value()->setActive(true);
  return made.value().get();
}

}  // namespace wordgame
