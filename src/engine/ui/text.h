#pragma once
// Text: a text element. `rtl` marks right-to-left (Persian) text; the front end shapes it.
#include <string>

#include "engine/component.h"
#include "engine/geometry.h"

namespace wordgame {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class Text : public Component {
 public:
  std::string text;
  float fontSize = 36;
  Color color{0, 0, 0, 1};
  TextAlignment alignment = TextAlignment::Center;
  bool rtl = false;
  bool bold = false;
  bool wrap = true;

  void fields(Fields& f) override;
};

}  // namespace wordgame
