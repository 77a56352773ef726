#pragma once
// The physical keyboard. A player with the Persian layout active sends Persian letters as SDL
// text input, which passes through unchanged. A player with a Latin layout types on the same
// key positions, and the fall-back map turns each position into the letter the standard Persian
// layout (ISIRI 9147, the system's "ir" layout) puts there:
//
//   Q ض  W ص  E ث  R ق  T ف  Y غ  U ع  I ه  O خ  P ح  [ ج  ] چ
//   A ش  S س  D ی  F ب  G ل  H ا  J ت  K ن  L م  ; ک  ' گ
//   Z ظ  X ط  C ز  V ر  B ذ  N د  M پ  , و
//   Shift+C ژ   Shift+H آ
//
// Positions are scancodes, so the map follows key positions whatever Latin layout is active.

#include <SDL_scancode.h>

#include <optional>
#include <string>

#include "engine/input.h"

namespace wordgame::sdl {

// The Persian letter at this key position, if the layout has one there.
std::optional<char32_t> persianLetterAt(SDL_Scancode scancode, bool shift);

// Pairs SDL key-down events with the text-input event that follows them, and says what the
// engine should receive.
class KeyboardTranslator {
 public:
  struct KeyDown {
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    bool shift = false;
    bool command = false;  // Ctrl, Alt or GUI held: a shortcut, not typing
  };
  // A key the engine receives as a key press (Enter, Backspace, arrows), or none. Escape is the
  // back key and is handled by the caller.
  std::optional<Key> keyDown(const KeyDown& key);
  // The text to hand to the engine for one SDL text-input event: Persian text unchanged; Latin
  // letters typed on a Latin layout replaced by the Persian letter of their key position.
  std::string textInput(const std::string& utf8);

 private:
  std::optional<char32_t> pending_;  // the fall-back letter of the last key down
};

}  // namespace wordgame::sdl
