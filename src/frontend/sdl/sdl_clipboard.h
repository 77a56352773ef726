#pragma once
// The desktop's clipboard through SDL, for the window front end. SDL's clipboard calls belong to
// the thread that runs the window, which is the main thread.
#include <string>

#include "platform/clipboard.h"

namespace wordgame::sdl {

class SdlClipboard final : public Clipboard {
 public:
  void setText(const std::string& text) override;
  std::string text() override;
};

}  // namespace wordgame::sdl
