/*
 * Binds each text property to its field name; no value is checked here.
 */
#include "engine/ui/text.h"

#include "engine/fields.h"

namespace wordgame {

void Text::fields(Fields& f) {
  f("text", text)("fontSize", fontSize)("color", color)("alignment", alignment)("rtl", rtl)(
      "bold", bold)("wrap", wrap);
}

}  // namespace wordgame
