#pragma once
// StatsPanel: the statistics screen "UI_Statistics" (the profile's, and a match screen's reached
// from its result panels). Each opening asks the server for the statistics (`GET
// api/account/stats`) and shows one kind at a time, league or solo, chosen by its two tabs: games
// played, wins, win rate, the current and best streak, and ten bars of how many wins took 1..10
// rows, the last match's bar in its highlight colour when that match was won.
#include <optional>
#include <vector>

#include "engine/component.h"
#include "platform/http_client.h"
#include "engine/handle.h"
#include "game/stats/stats_answer.h"

namespace wordgame::stats {

class StatsPanel : public Component {
 public:
  ObjectRef Played, Wins, WinRate, CurrentStreak, BestStreak;  // Texts
  std::vector<ObjectRef> Bars;      // one bar a row count, resized to its share (from the right)
  std::vector<ObjectRef> LastBars;  // the same bars in the highlight colour, one shown at most
  std::vector<ObjectRef> Counts;    // the number beside each bar
  ObjectRef LeagueActive, LeagueInactive, SoloActive, SoloInactive;  // the tabs' two looks
  ObjectRef Message;  // Text: waiting for the server, or that it did not answer
  ObjectRef Body;     // everything that shows figures, hidden until they arrive
  float BarWidth = 400;
  float BarMinWidth = 12;

  void fields(Fields& f) override;
  void actions(Actions& a) override;

  // Opens on the screen's stack showing kind 0 (league) or 1 (solo) and asks for the figures.
  void Open(int kind);
  void ShowKind(int kind);
  // Asks the server again (each opening does).
  void Reload();

  // For tests: the figures last received.
  const std::optional<PlayerStats>& received() const { return stats_; }

 // The server's answer, handled on the main thread (also fed directly by tests).
  void onAnswer(const HttpResponse& answer);

 private:
  void fill();
  void showMessage(const std::string& text);

  std::optional<PlayerStats> stats_;
  int kind_ = 0;
  int asked_ = 0;  // numbers the requests, so an answer overtaken by a newer one is dropped
};

}  // namespace wordgame::stats
