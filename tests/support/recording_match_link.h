#pragma once
// A match link double for tests of the match screens: its state is plain fields the test sets,
// and it records every command it is asked to send. Put it on a persistent object "socket".
#include <chrono>
#include <string>
#include <vector>

#include "engine/component.h"
#include "game/common/match_link.h"

namespace wordgame::testing {

// The match link's state as plain fields, and every command it was asked to send.
class RecordingMatchLink final : public Component, public MatchLink {
 public:
  int league = 0;
  std::string answer;
  MatchRival rivalInfo{"حریف", 7, 3};
  std::vector<RowMarks> own;
  std::vector<RowMarks> rivals;
  std::chrono::system_clock::time_point start{};
  bool lost = false;
  LevelProgress progress;
  int loseRaised = 0;
  int resets = 0;
  int fetches = 0;
  std::vector<std::string> sent;  // "submit WORD", "submitAfterLose WORD", "hint N"
  bool open = true;                // false: every guess and hint fails and nothing is recorded
  bool daily = false;
  HardModeRefusal refusal;

  int activeLeagueIndex() const override { return league; }
  std::string answerWord() const override { return answer; }
  MatchRival rival() const override { return rivalInfo; }
  std::vector<RowMarks> ownRows() const override { return own; }
  std::vector<RowMarks> rivalRows() const override { return rivals; }
  std::chrono::system_clock::time_point startTime() const override { return start; }
  bool defeat() const override { return lost; }
  LevelProgress levels() const override { return progress; }
  void raiseLoseFlag() override { ++loseRaised; }
  bool sendGuess(const std::string& word) override { return record("submit " + word); }
  bool sendGuessAfterLoss(const std::string& word) override { return record("submitAfterLose " + word); }
  bool requestHint(int type) override { return record("hint " + std::to_string(type)); }
  void requestMatchState() override { ++fetches; }
  void clearMatch() override { ++resets; }
  Result<void> startMatch(int leagueIndex) override {
    if (!record("start " + std::to_string(leagueIndex))) return fail("link closed");
    return {};
  }
  Result<void> startDailyMatch() override {
    if (!record("start daily")) return fail("link closed");
    return {};
  }
  Result<void> cancelMatch() override {
    if (!record("cancel")) return fail("link closed");
    return {};
  }
  LinkState linkState() const override { return open ? LinkState::SessionOpen : LinkState::Closed; }
  void connect() override { ++connects; }
  void close() override { ++closes; }
  int connects = 0;
  int closes = 0;
  bool dailyMatch() const override { return daily; }
  HardModeRefusal hardModeRefusal() const override { return refusal; }

 private:
  bool record(std::string command) {
    if (open) sent.push_back(std::move(command));
    return open;
  }
};

}  // namespace wordgame::testing
