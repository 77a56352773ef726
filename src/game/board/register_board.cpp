/*
 * Binds each component class to the string that scenes know it by. The strings are separate from
 * the C++ names, so renaming a class must leave its string unchanged.
 */
#include "game/board/register_board.h"

#include "engine/registry.h"
#include "game/board/game_handler.h"
#include "game/board/indicator_element.h"
#include "game/board/keyboard_key.h"
#include "game/board/keyboard_typing.h"
#include "game/board/ui_keyboard.h"
#include "game/board/ui_panel_ability.h"
#include "game/board/word_element.h"
#include "game/board/word_frame.h"
#include "game/common/palette_text.h"
#include "game/common/keyboard_focus.h"
#include "game/common/primary_button.h"

namespace wordgame {

void registerBoardComponents(ComponentRegistry& registry) {
  registry.add<WordFrame>("WordFrame");
  registry.add<WordElement>("WordElement");
  registry.add<KeyboardKey>("KeyboardKey");
  registry.add<UI_Keyboard>("UI_Keyboard");
  registry.add<GameHandler>("GameHandler");
  registry.add<IndicatorElement>("IndicatorElement");
  registry.add<KeyboardTyping>("KeyboardTyping");
  // This component and the next two come from game/common rather than the board folder.
  // KeyboardTyping looks for PrimaryButton when it decides which button of a panel Enter presses.
  registry.add<PaletteText>("PaletteText");
  registry.add<PrimaryButton>("PrimaryButton");
  registry.add<KeyboardFocus>("KeyboardFocus");
  registry.add<UI_Panel_ability>("UI_Panel_ability");
}

}  // namespace wordgame
