/*
 * Works out the match time left by server time and picks the loss panel from it.
 */
#include "game/matchdispatch/loss_decision.h"

namespace wordgame {

double remainingMatchSeconds(std::chrono::system_clock::time_point matchEnd,
                             std::chrono::system_clock::time_point deviceNow, double clockOffsetSeconds) {
  // An end 60 s ahead with an offset of 5 gives 55; past the end the result is negative.
  return std::chrono::duration<double>(matchEnd - deviceNow).count() - clockOffsetSeconds;
}

LossPanel decideLossPanel(double remainingSeconds, bool done, bool defeat) {
  return (remainingSeconds <= 10.0 || done || defeat) ? LossPanel::Final : LossPanel::GuessOn;
}

}  // namespace wordgame
