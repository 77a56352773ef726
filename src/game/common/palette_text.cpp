/*
 * Polls the high-contrast setting on each update and rewrites the text only when the palette
 * differs from the one last applied.
 */
#include "game/common/palette_text.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui/text.h"

namespace wordgame {

void PaletteText::onEnable() {
  // Forgetting the last palette makes apply() write the wording afresh on every enable.
  shown_ = -1;
  apply();
}

void PaletteText::update() { apply(); }

void PaletteText::apply() {
  const int palette = engine().screen().highContrast ? 1 : 0;
  if (palette == shown_) return;
  Text* text = object().get<Text>();
  // shown_ is still unchanged here, so the next update tries again.
  if (!text) return;
  text->text = palette == 1 ? highContrastText : normalText;
  shown_ = palette;
}

void PaletteText::fields(Fields& f) {
  f("normalText", normalText);
  f("highContrastText", highContrastText);
}

}  // namespace wordgame
