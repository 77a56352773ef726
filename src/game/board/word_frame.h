#pragma once
// WordFrame: the parts of one letter cell (a component on the cell object, so a cell prefab
// carries its own references): the Enter look, the three mark looks, the hint-letter text and
// the letter text. At most one look is visible; none visible is a free cell.
#include <array>

#include "engine/component.h"
#include "engine/ui.h"

namespace wordgame {

class WordFrame : public Component {
 public:
  ObjectRef ImageEnter;
  ObjectRef ImageWrong;
  ObjectRef ImageIncluded;
  ObjectRef ImageCorrect;
  Handle<Text> RtlText_WordCorrectHint;
  Handle<Text> character;

  // Shows `look` (one of the four looks, or null for none) and hides the other looks.
  void showOnly(const Object* look);
  // The visible look, or null for a free cell.
  Object* visibleLook() const;

  void fields(Fields& f) override;

 private:
  std::array<Object*, 4> looks() const;
};

}  // namespace wordgame
