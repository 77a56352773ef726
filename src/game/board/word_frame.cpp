/*
 * Switches a cell between its looks by comparing object pointers, and skips a look that is not
 * set.
 */
#include "game/board/word_frame.h"

#include "engine/fields.h"

namespace wordgame {

std::array<Object*, 4> WordFrame::looks() const {
  return {ImageEnter.get(), ImageWrong.get(), ImageIncluded.get(), ImageCorrect.get()};
}

void WordFrame::showOnly(const Object* look) {
  for (Object* candidate : looks()) {
    // A null `look` equals no candidate that gets this far, so passing null hides all four.
    if (candidate) candidate->setActive(candidate == look);
  }
}

Object* WordFrame::visibleLook() const {
  for (Object* candidate : looks()) {
    if (candidate && candidate->activeSelf()) return candidate;
  }
  return nullptr;
}

void WordFrame::fields(Fields& f) {
  f("ImageEnter", ImageEnter);
  f("ImageWrong", ImageWrong);
  f("ImageIncluded", ImageIncluded);
  f("ImageCorrect", ImageCorrect);
  f("RtlText_WordCurrectHint", RtlText_WordCorrectHint);
  f("character", character);
}

}  // namespace wordgame
