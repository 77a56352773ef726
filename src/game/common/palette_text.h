#pragma once
// PaletteText: a Text whose wording depends on the palette the window draws. Texts that name
// colours (the tutorial's instructions) must name what the player sees, and the high-contrast
// palette shows other colours than the normal one.
#include <string>

#include "engine/component.h"

namespace wordgame {

class PaletteText : public Component {
 public:
  std::string normalText;
  std::string highContrastText;

  void onEnable() override;
  // The setting can change while the text is shown.
  void update() override;
  void fields(Fields& f) override;

 private:
  void apply();
  int shown_ = -1;  // the palette last applied: -1 none yet, 0 normal, 1 high contrast
};

}  // namespace wordgame
