/*
 * Fills, empties and marks the cells of one row. ActiveIndex is the shared cursor: typing moves it
 * forward, removing moves it back, and marking leaves it alone. Cells are reached through frame(),
 * so the mark setters ignore an index outside the row or an empty handle.
 */
#include "game/board/word_element.h"

#include "engine/engine.h"
#include "engine/fields.h"

namespace wordgame {

WordFrame* WordElement::frame(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= WordFrames.size()) return nullptr;
  return WordFrames[static_cast<std::size_t>(index)].get();
}

void WordElement::SetSellsItem(const std::string& letter) {
  WordFrame* cell = frame(ActiveIndex);
  if (!cell || !cell->character) {
    engine().log().line("WordElement " + object().path() + ": no free cell at " + std::to_string(ActiveIndex));
    return;
  }
  int target = ActiveIndex;
  int step = 1;
  // A cell that already shows a letter is skipped.
  if (!cell->character->text.empty()) {
    // With ActiveIndex 2 and cell 2 already filled, the letter goes to cell 3 and ActiveIndex
    // becomes 4.
    target = ActiveIndex + 1;
    step = 2;
  }
  WordFrame* targetCell = frame(target);
  // Returning before the cursor moves keeps ActiveIndex as it was when the skip runs past the last
  // cell.
  if (!targetCell || !targetCell->character) return;
  targetCell->character->text = letter;
  SetImageEnter(target);
  ActiveIndex += step;
}

void WordElement::RemoveSellItem() {
  if (ActiveIndex <= 0) return;
  // Step back first, since ActiveIndex points one past the last typed letter: at 3, cell 2 is
  // cleared.
  ActiveIndex -= 1;
  WordFrame* cell = frame(ActiveIndex);
  if (!cell) return;
  if (cell->character) cell->character->text.clear();
  if (cell->ImageEnter) cell->ImageEnter->setActive(false);
}

void WordElement::SetStatus(const Object* active, int index) {
  if (WordFrame* cell = frame(index)) cell->showOnly(active);
}

void WordElement::SetImageEnter(int index) {
  if (WordFrame* cell = frame(index)) SetStatus(cell->ImageEnter.get(), index);
}

void WordElement::SetImageWrong(int index) {
  WordFrame* cell = frame(index);
  if (!cell) return;
  SetStatus(cell->ImageWrong.get(), index);
  if (cell->character) cell->character->color = Color;
}

void WordElement::SetImageIncluded(int index) {
  if (WordFrame* cell = frame(index)) SetStatus(cell->ImageIncluded.get(), index);
}

void WordElement::SetImageCorrect(int index) {
  if (WordFrame* cell = frame(index)) SetStatus(cell->ImageCorrect.get(), index);
}

void WordElement::AbilityCorrectWord(const std::string& Word, int index) {
  WordFrame* cell = frame(index);
  if (!cell || !cell->RtlText_WordCorrectHint) return;
  // The hint has its own text, so it does not make SetSellsItem skip the cell: that tests only
  // `character`.
  cell->RtlText_WordCorrectHint->text = Word;
  cell->RtlText_WordCorrectHint->object().setActive(true);
}

void WordElement::fields(Fields& f) {
  f("WordFrames", WordFrames);
  f("ActiveIndex", ActiveIndex);
  f("Color", Color);
}

}  // namespace wordgame
