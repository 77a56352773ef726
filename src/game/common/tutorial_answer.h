#pragma once
// What the result panels read from the tutorial: its answer. The tutorial's controller
// implements it, so the result panels need not depend on the board.
#include <string>

namespace wordgame {

class TutorialAnswer {
 public:
  virtual ~TutorialAnswer() = default;
  virtual const std::string& tutorialAnswer() const = 0;
};

}  // namespace wordgame
