/*
 * Pairs mark i with element i to choose each element's look. It stops at the shorter of the five
 * marks and the element list, and passes over empty handles, so a short row is still partly drawn.
 */
#include "game/board/indicator_element.h"

#include "engine/fields.h"

namespace wordgame {

void IndicatorElement::SetElementsStatus(const RowMarks& marks) {
  for (std::size_t i = 0; i < RowMarks::kLetters && i < elements.size(); ++i) {
    WordFrame* element = elements[i].get();
    if (!element) continue;
    switch (marks.at(i)) {
      case 2: element->showOnly(element->ImageCorrect.get()); break;
      case 1: element->showOnly(element->ImageIncluded.get()); break;
      case 0: element->showOnly(element->ImageWrong.get()); break;
      default: break;
    }
  }
}

void IndicatorElement::fields(Fields& f) { f("elements", elements); }

}  // namespace wordgame
