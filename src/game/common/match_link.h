#pragma once
// MatchLink: the one way into the match link on the persistent object "socket". The board, the
// headers, the match screen and the result panels read the match from it and send their
// commands through it; the menu starts and cancels matchmaking and shows how far the connection
// is; the connectivity watch connects and closes it. The link component implements it; everyone
// reaches it with findMatchLink, so nobody outside the link knows how it keeps its state across
// threads (each read returns a copy taken on the main thread) or how it reconnects.
#include <chrono>
#include <string>
#include <vector>

#include "common/result.h"
#include "engine/handle.h"
#include "game/common/row_marks.h"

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

// How far the link's connection is.
enum class LinkState {
  SessionOpen,  // CONNECTED came back and the subscriptions went out: commands are delivered
  Connecting,   // no connection yet, or one (or its STOMP session) is being set up
  Closed,       // closed or closing: an attempt failed or the link was closed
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

  // --- Matchmaking (the menu). A command fails when the connection is not open: nothing is
  // sent, and the failure is logged and returned.
  // Asks for a match of league `league` (0-2, 3 the solo match).
  [[nodiscard]] virtual Result<void> startMatch(int league) = 0;
  // Asks for the day's solo word.
  [[nodiscard]] virtual Result<void> startDailyMatch() = 0;
  // Leaves matchmaking.
  [[nodiscard]] virtual Result<void> cancelMatch() = 0;

  // --- The connection (the connectivity watch, every frame outside the loading screen).
  virtual LinkState linkState() const = 0;
  // The device has a network: a closed link is connected again, never while an attempt is in
  // progress, and after a failed attempt only once the link's back-off has passed.
  virtual void connect() = 0;
  // The device has no network: an open or opening link is closed, and the back-off starts over.
  virtual void close() = 0;

  // 0-2 a league match, 3 the solo match.
  virtual int activeLeagueIndex() const = 0;
  // The disclosed answer, upper case; empty while undisclosed.
  virtual std::string answerWord() const = 0;
  virtual MatchRival rival() const = 0;
  virtual std::vector<RowMarks> ownRows() const = 0;
  virtual std::vector<RowMarks> rivalRows() const = 0;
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

// The MatchLink on the object "socket"; empty when there is none, and null once it is destroyed.
Handle<MatchLink> findMatchLink(Engine& engine);

}  // namespace wordgame
