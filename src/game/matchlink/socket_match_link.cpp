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

std::vector<Rows> SocketHandler::ownRows() const { return OwnPlayerRows.get(); }
std::vector<Rows> SocketHandler::rivalRows() const { return RivalPlayerRows.get(); }
std::chrono::system_clock::time_point SocketHandler::startTime() const { return StartTime.get(); }
bool SocketHandler::defeat() const { return Defeat.load(); }

LevelProgress SocketHandler::levels() const {
  return LevelProgress{CurrentLevel.load(), NextLevel.load(), CurrentXp.load(), NextXp.load()};
}

void SocketHandler::raiseLoseFlag() { Lose.store(true); }
// A command that cannot be sent has been logged by the link; the screens go on.
void SocketHandler::sendGuess(const std::string& word) { (void)submit(word); }
void SocketHandler::sendGuessAfterLoss(const std::string& word) { (void)submitAfterLose(word); }
void SocketHandler::requestHint(int type) { (void)Hint(type); }
void SocketHandler::requestMatchState() { (void)fetch(); }
void SocketHandler::clearMatch() { ResetFlags(); }

}  // namespace wordgame
