/*
 * Passes text to and from SDL's clipboard; text() copies SDL's string before freeing it, as
 * callers must.
 */
#include "frontend/sdl/sdl_clipboard.h"

#include <SDL.h>

namespace wordgame::sdl {

void SdlClipboard::setText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

std::string SdlClipboard::text() {
  char* raw = SDL_GetClipboardText();
  std::string out = raw ? raw : "";
  SDL_free(raw);
  return out;
}

}  // namespace wordgame::sdl
