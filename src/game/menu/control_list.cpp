/*
 * Writes the scroll position back only when it has left the range, so 1.2 becomes 1 and -0.1
 * becomes 0, while a view within range is not touched.
 */
#include "game/menu/control_list.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ui.h"

namespace wordgame {

void ControlList::update() {
  ScrollView* view = object().get<ScrollView>();
  if (view == nullptr) return;
  const float y = view->normalizedPosition.y;
  if (y < 0 || y > 1) view->setVerticalNormalizedPosition(std::clamp(y, 0.0f, 1.0f));
}

}  // namespace wordgame
