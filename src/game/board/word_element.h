#pragma once
// WordElement: one row of the board, its five cells from first letter to last.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/geometry.h"
#include "game/board/word_frame.h"

namespace wordgame {

class WordElement : public Component {
 public:
  std::vector<Handle<WordFrame>> WordFrames;
  int ActiveIndex = 0;  // the next free cell: 0 for an empty row, 5 for a full one
  wordgame::Color Color{0.6f, 0.64f, 0.71f, 1};  // letter colour of a cell marked Wrong

  // Writes a typed letter into the next free cell and gives that cell the Enter look.
  void SetSellsItem(const std::string& character);
  // Empties the last filled cell and hides its Enter look; nothing on an empty row.
  void RemoveSellItem();
  void SetImageEnter(int index);
  void SetImageWrong(int index);
  void SetImageIncluded(int index);
  void SetImageCorrect(int index);
  // Shows look `active` of cell `index` and hides its other looks.
  void SetStatus(const Object* active, int index);
  // Shows the correct-letter hint `Word` in cell `index`.
  void AbilityCorrectWord(const std::string& Word, int index);

  void fields(Fields& f) override;

 private:
  WordFrame* frame(int index) const;
};

}  // namespace wordgame
