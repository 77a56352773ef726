#pragma once
// What the share text says beyond the match link's state: the daily word's number and hard mode.
// A component of the solo screen that knows them (from the server) implements this on the object
// "MatchMarks"; without one the share text is that of a plain match.
namespace wordgame::matchscreens {

struct ShareMarks {
  int dailyDay = 0;
  bool hardMode = false;
};

class ShareMarksSource {
 public:
  virtual ~ShareMarksSource() = default;
  virtual ShareMarks shareMarks() const = 0;
};

}  // namespace wordgame::matchscreens
