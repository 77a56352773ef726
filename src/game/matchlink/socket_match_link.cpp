// The match screens' view of the link (game/common/match_link.h): copies of the match state,
// taken under the hand-over rules of the state itself, and the link's own commands.
#include "game/common/match_link.h"
#include "game/matchlink/socket_handler.h"

namespace wordgame {

int SocketHandler::activeLeagueIndex() const { return ActiveLeagueIndex.load(); }
std::string SocketHandler::answerWord() const { return AnswerWord.get(); }

MatchRival SocketHandler::rival() const {
  return OtherPlayer.read([](const OtherPlayerInfo& other) {
    return MatchRival{other.Displayname, other.level, other.Avatar, other.win, other.loss};
  });
}

std::vector<RowMarks> SocketHandler::ownRows() const { return OwnPlayerRows.get(); }
std::vector<RowMarks> SocketHandler::rivalRows() const { return RivalPlayerRows.get(); }
std::chrono::system_clock::time_point SocketHandler::startTime() const { return StartTime.get(); }
bool SocketHandler::defeat() const { return Defeat.load(); }

LevelProgress SocketHandler::levels() const {
  return LevelProgress{CurrentLevel.load(), NextLevel.load(), CurrentXp.load(), NextXp.load()};
}

void SocketHandler::raiseLoseFlag() { Lose.store(true); }
// A command that cannot be sent has been logged by the link; the screen that sent a guess or a
// hint is told so it can tell the player. A lost match-state request is only logged: the next
// opening of the expanded header asks again.
bool SocketHandler::sendGuess(const std::string& word) { return submit(word).ok(); }
bool SocketHandler::sendGuessAfterLoss(const std::string& word) { return submitAfterLose(word).ok(); }
bool SocketHandler::requestHint(int type) { return Hint(type).ok(); }
void SocketHandler::requestMatchState() { (void)fetch(); }
void SocketHandler::clearMatch() { ResetFlags(); }
bool SocketHandler::dailyMatch() const { return DailyMatch.load(); }
HardModeRefusal SocketHandler::hardModeRefusal() const { return HardModeRefused.get(); }

}  // namespace wordgame
