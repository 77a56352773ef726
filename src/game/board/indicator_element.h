#pragma once
// IndicatorElement: a compact row of five coloured marks (the match header shows the rows of
// both players with it); only the four looks of its elements are used.
#include <vector>

#include "engine/component.h"
#include "game/common/row_marks.h"
#include "game/board/word_frame.h"

namespace wordgame {

class IndicatorElement : public Component {
 public:
  std::vector<Handle<WordFrame>> elements;

  // Shows one mark per element; a code other than 0, 1, 2 leaves that element as it was.
  void SetElementsStatus(const RowMarks& marks);

  void fields(Fields& f) override;
};

}  // namespace wordgame
