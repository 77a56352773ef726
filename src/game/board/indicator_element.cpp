/*
 * Turns five mark codes into the look each element shows, matched by position, with no memory of
 * earlier marks.
 */
#include "game/board/indicator_element.h"

#include "engine/fields.h"

namespace wordgame {

void IndicatorElement::SetElementsStatus(int elTy1, int elTy2, int elTy3, int elTy4, int elTy5) {
  const int marks[] = {elTy1, elTy2, elTy3, elTy4, elTy5};
  // A list shorter than five is filled as far as it goes, and marks past its end are dropped.
  for (std::size_t i = 0; i < 5 && i < elements.size(); ++i) {
    WordFrame* element = elements[i].get();
    if (!element) continue;
    switch (marks[i]) {
      case 2: element->showOnly(element->ImageCorrect.get()); break;
      case 1: element->showOnly(element->ImageIncluded.get()); break;
      case 0: element->showOnly(element->ImageWrong.get()); break;
      default: break;
    }
  }
}

void IndicatorElement::fields(Fields& f) { f("elements", elements); }

}  // namespace wordgame
