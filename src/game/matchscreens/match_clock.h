#pragma once
// The arithmetic of the match clock, apart from the headers that show it: the minutes and
// seconds parts of the remaining time, the time bar's fill and the two cut-offs.
#include <optional>

namespace wordgame::matchscreens {

// Hints stop with this many seconds or fewer left.
inline constexpr double kHintCutoffSeconds = 3.0;
// Submissions stop with fewer than this many seconds left.
inline constexpr double kSubmitCutoffSeconds = 0.5;

struct ClockFace {
  int minutes = 0;   // the minutes part, 0-59 (65 minutes left shows 5)
  int seconds = 0;   // the seconds part, 0-59
  float fill = 0;    // remaining / duration, within 0..1
  bool hintsEnd = false;
  bool submitEnd = false;
};

// What the clock shows for `remaining` seconds of a match of `durationSeconds`; nullopt once
// the time is negative (the display then stays as last shown). A duration of 0 or less gives
// an empty bar rather than a division by zero.
std::optional<ClockFace> clockFace(double remaining, int durationSeconds);

// Seconds from `remaining` until the face next looks different: its seconds text (and with it
// the cut-offs and the end of the time), the submit cut-off, or the column where a bar
// `barPixels` wide ends (its drawn width is the fill times the width, rounded); 0 or less
// `barPixels` leaves the bar out. nullopt once the time is up.
std::optional<double> secondsUntilFaceChanges(double remaining, int durationSeconds, int barPixels);

}  // namespace wordgame::matchscreens
