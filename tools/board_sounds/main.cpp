// board_sounds OUTPUT_DIR: writes the game's sounds (the board's six and the gold chime) as WAV files (assets/sounds is the home of
// the committed copies).
#include <cstdio>

#include "board_sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: board_sounds OUTPUT_DIR\n");
    return 2;
  }
  auto written = wordgame::sounds::writeBoardSounds(argv[1]);
  if (!written.ok()) {
    std::fprintf(stderr, "board_sounds: %s\n", written.error().message.c_str());
    return 1;
  }
  return 0;
}
