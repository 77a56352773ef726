#pragma once
// The loss decision of the dispatcher: after a "defeat" in a match scene, either the final loss
// panel or the one that lets the player guess on for the word.
#include <chrono>

namespace wordgame {

enum class LossPanel {
  Final,    // OpenUI_ResultLose
  GuessOn,  // OpenUI_ResultLose2
};

// Seconds from server time (the device's clock plus the offset) to the match's end.
double remainingMatchSeconds(std::chrono::system_clock::time_point matchEnd,
                             std::chrono::system_clock::time_point deviceNow, double clockOffsetSeconds);

// Final with 10 seconds or less left, after the word was found (`done`), or after an earlier loss
// (`defeat`); otherwise the player may guess on.
LossPanel decideLossPanel(double remainingSeconds, bool done, bool defeat);

}  // namespace wordgame
