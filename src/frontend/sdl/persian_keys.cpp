/*
 * Turns keyboard events into engine keys and Persian text. keyDown returns the control keys
 * directly; for other keys it looks up the position in the layout table and holds the letter in
 * pending_. The next textInput uses that letter up, replacing a typed ASCII character or letting
 * the text through. Events must therefore arrive in order, each key down before its text.
 */
#include "frontend/sdl/persian_keys.h"

#include <array>

#include "common/utf8.h"

namespace wordgame::sdl {
namespace {

struct Position {
  SDL_Scancode scancode;
  char32_t letter;
  char32_t shifted;  // 0: the shifted key gives no Persian letter
};

// Keep the count equal to the rows: a spare element would be zero-filled and match
// SDL_SCANCODE_UNKNOWN.
constexpr std::array<Position, 31> kLayout = {{
    {SDL_SCANCODE_Q, U'ض', 0},      {SDL_SCANCODE_W, U'ص', 0},      {SDL_SCANCODE_E, U'ث', 0},
    {SDL_SCANCODE_R, U'ق', 0},      {SDL_SCANCODE_T, U'ف', 0},      {SDL_SCANCODE_Y, U'غ', 0},
    {SDL_SCANCODE_U, U'ع', 0},      {SDL_SCANCODE_I, U'ه', 0},      {SDL_SCANCODE_O, U'خ', 0},
    {SDL_SCANCODE_P, U'ح', 0},      {SDL_SCANCODE_LEFTBRACKET, U'ج', 0}, {SDL_SCANCODE_RIGHTBRACKET, U'چ', 0},
    {SDL_SCANCODE_A, U'ش', 0},      {SDL_SCANCODE_S, U'س', 0},      {SDL_SCANCODE_D, U'ی', 0},
    {SDL_SCANCODE_F, U'ب', 0},      {SDL_SCANCODE_G, U'ل', 0},      {SDL_SCANCODE_H, U'ا', U'آ'},
    {SDL_SCANCODE_J, U'ت', 0},      {SDL_SCANCODE_K, U'ن', 0},      {SDL_SCANCODE_L, U'م', 0},
    {SDL_SCANCODE_SEMICOLON, U'ک', 0}, {SDL_SCANCODE_APOSTROPHE, U'گ', 0},
    {SDL_SCANCODE_Z, U'ظ', 0},      {SDL_SCANCODE_X, U'ط', 0},      {SDL_SCANCODE_C, U'ز', U'ژ'},
    {SDL_SCANCODE_V, U'ر', 0},      {SDL_SCANCODE_B, U'ذ', 0},      {SDL_SCANCODE_N, U'د', 0},
    {SDL_SCANCODE_M, U'پ', 0},      {SDL_SCANCODE_COMMA, U'و', 0},
}};

// Accepts printable ASCII except space, not just letters, because keys such as ; and [ also hold
// Persian letters.
bool isLatinTyping(const std::u32string& text) {
  if (text.empty()) return false;
  for (char32_t c : text) {
    if (c < 0x21 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace

std::optional<char32_t> persianLetterAt(SDL_Scancode scancode, bool shift) {
  for (const Position& p : kLayout) {
    if (p.scancode != scancode) continue;
    // Shift+Q has no entry, so no fall-back is kept and the typed "Q" passes unchanged.
    if (shift) return p.shifted ? std::optional<char32_t>(p.shifted) : std::nullopt;
    return p.letter;
  }
  return std::nullopt;
}

std::optional<Key> KeyboardTranslator::keyDown(const KeyDown& key) {
  // Cleared first, so a control key or shortcut can't leave an older letter for later text.
  pending_.reset();
  switch (key.scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_TAB:
      return key.shift ? Key::BackTab : Key::Tab;
    default:
      break;
  }
  if (!key.command) pending_ = persianLetterAt(key.scancode, key.shift);
  return std::nullopt;
}

std::string KeyboardTranslator::textInput(const std::string& utf8) {
  const std::u32string text = utf8::decodeLossy(utf8);
  // Taken and cleared before the test, so a letter serves one text event at most.
  std::optional<char32_t> fallback = pending_;
  pending_.reset();
  // One key gives one character; a Latin character from a mapped position becomes the Persian
  // letter of that position. Anything else (Persian layout, digits, an input method) passes.
  if (fallback && text.size() == 1 && isLatinTyping(text)) return utf8::encode(*fallback);
  // Returns the original bytes, not the lossy decoding.
  return utf8;
}

}  // namespace wordgame::sdl
