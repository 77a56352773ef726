#pragma once
// Keys: one letter typed into the active row and the key that typed it, so the row's marks can
// be given to the very keys that typed them.
#include <string>

#include "engine/handle.h"

namespace wordgame {

struct Keys {
  ObjectRef Object;  // the keyboard key's object
  std::string word;  // the letter typed
};

}  // namespace wordgame
