#pragma once
// MatchLink: what the board, the headers, the match screen and the result panels read from the
// match link on the persistent object "socket", and the commands they send through it. The
// link component implements it; the screens reach it with findMatchLink, so they need not know
// how the link keeps its state across threads (each read returns a copy taken on the main
// thread).
#include <chrono>
#include <string>
#include <vector>

#include "game/common/rows.h"

namespace wordgame {

class Engine;

// The rival's public profile, as far as the screens show it.
struct MatchRival {
  std::string Displayname;
  int level = 0;
  int Avatar = 0;
  int win = 0;
  int loss = 0;
};

// The player's level and experience before and after the last win.
struct LevelProgress {
  int CurrentLevel = 0;
  int NextLevel = 0;
  int CurrentXp = 0;
  int NextXp = 0;
};

// A guess the server refused in hard mode: the letter it must keep, and its place (0-4, from the
// right) when it must stay where it was found, else -1.
struct HardModeRefusal {
  std::string letter;
  int place = -1;
};

class MatchLink {
 public:
  virtual ~MatchLink() = default;

  // 0-2 a league match, 3 the solo match.
  virtual int activeLeagueIndex() const = 0;
  // The disclosed answer, upper case; empty while undisclosed.
  virtual std::string answerWord() const = 0;
  virtual MatchRival rival() const = 0;
  virtual std::vector<Rows> ownRows() const = 0;
  virtual std::vector<Rows> rivalRows() const = 0;
  // The match's creation time as the server sent it.
  virtual std::chrono::system_clock::time_point startTime() const = 0;
  // The player has lost this league match and is guessing on.
  virtual bool defeat() const = 0;
  virtual LevelProgress levels() const = 0;

  // Raises the one-shot loss flag (the header, when the clock runs out after a loss).
  virtual void raiseLoseFlag() = 0;
  // The link's commands: `submit`, `submitAfterLose`, `Hint`, `fetch` and `ResetFlags`. Named
  // apart from them so the link component can implement this interface beside its own. A guess
  // or hint answers whether it left: while the link is closed nothing is sent or queued, and the
  // screen must tell the player (nothing else will answer it).
  [[nodiscard]] virtual bool sendGuess(const std::string& word) = 0;
  [[nodiscard]] virtual bool sendGuessAfterLoss(const std::string& word) = 0;
  [[nodiscard]] virtual bool requestHint(int type) = 0;
  virtual void requestMatchState() = 0;
  virtual void clearMatch() = 0;
  // The match on screen was started as the day's word.
  virtual bool dailyMatch() const { return false; }
  // The last guess refused by hard mode (what the notice names).
  virtual HardModeRefusal hardModeRefusal() const { return {}; }
};

// The MatchLink on the object "socket", or null when there is none.
MatchLink* findMatchLink(Engine& engine);

}  // namespace wordgame
