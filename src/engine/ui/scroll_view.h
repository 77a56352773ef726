#pragma once
// ScrollView: a viewport (its own rectangle) over a content object. normalizedPosition is 0..1
// on each axis, with y = 1 at the TOP (content scrolled to its start) and y = 0 at the bottom.
#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/handle.h"

namespace wordgame {

class ScrollView : public Component {
 public:
  ObjectRef content;
  bool horizontal = false;
  bool vertical = true;
  Vec2 normalizedPosition{0, 1};
  // A paged view is moved into place by its own component after a gesture: the front end gives
  // it no inertia, and a wheel notch moves it by one viewport.
  bool paged = false;

  // The size the content occupies: its own rectangle grown to hold its live children.
  Vec2 contentSize() const;
  // The viewport size (this object's rectangle).
  Vec2 viewportSize() const;
  // Clamped to 0..1; moves the content to match.
  void setVerticalNormalizedPosition(float y);
  void setHorizontalNormalizedPosition(float x);
  float verticalNormalizedPosition() const { return normalizedPosition.y; }

  void start() override;
  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  void applyPosition();
};

}  // namespace wordgame
