// SocketHandler's match state between matches: the reset when a match is left, and the
// inspector's view of the state (read by the control protocol's snapshot).
#include "engine/fields.h"
#include "game/matchlink/socket_handler.h"

namespace wordgame {

// What a match leaves behind is cleared; what describes the player and the last rival
// (OtherPlayer, StartTime, the level figures), the matchmaking flags and the last correct-letter
// hint stay, as do flags of events that belong to no match screen (StartedFlag, CanceledFlag,
// wrong_wordFlag, the notifications).
void SocketHandler::ResetFlags() {
  for (std::atomic<bool>* flag :
       {&LoadOwnMatrix, &LoadRivalMatrix, &OwnsubmittedFlag, &RivalsubmittedFlag, &Win, &Lose, &Draw,
        &NoMoreTry, &NoMoreTryLose, &findword, &winafterloss, &HintCorrectFlag, &HintWrongFlag,
        &HintIncludedFlag, &Done, &Defeat}) {
    flag->store(false);
  }
  AnswerWord.set({});
  Answertemp.set({});
  OwnPlayerRows.set({});
  RivalPlayerRows.set({});
  OwnResult.set({});
  RivalResult.set({});
  HintWrongWords.set({});
  HintIncludedWords.set({});
}

namespace {

std::vector<std::vector<int>> plainRows(const std::vector<RowMarks>& rows) {
  std::vector<std::vector<int>> out;
  out.reserve(rows.size());
  for (const RowMarks& row : rows) out.push_back(row.codes());
  return out;
}

}  // namespace

// The state is set by the link, never by a scene: only the inspector reads these.
void SocketHandler::fields(Fields& f) {
  if (f.loading()) return;
  std::string user = username.get(), error = ErrorReceipt.get(), receipt = RECEIPT1.get();
  std::string answer = AnswerWord.get(), sent = Answertemp.get(), hintLetter = HintCorrectWord.get();
  f("username", user)("ErrorRecipte", error)("RECEIPT1", receipt);
  bool live = ConnectionLive.load();
  int lost = connectionLostNumber.load(), league = ActiveLeagueIndex.load(), probes = pingCheck.load();
  f("ConnectionLive", live)("pingCheck", probes)("connectionLostNumber", lost)("ActiveLeagueIndex", league);
  bool session = sessionOpen();
  f("sessionOpen", session);
  const OtherPlayerInfo rival = OtherPlayer.get();
  std::string rivalId = rival.Id, rivalName = rival.Displayname, rivalTag = rival.FriendCode;
  int rivalLevel = rival.level, rivalWin = rival.win, rivalLoss = rival.loss, rivalAvatar = rival.Avatar;
  f("OtherPlayer.Id", rivalId)("OtherPlayer.Displayname", rivalName)("OtherPlayer.level", rivalLevel);
  f("OtherPlayer.FriendCode", rivalTag)("OtherPlayer.win", rivalWin)("OtherPlayer.loss", rivalLoss);
  f("OtherPlayer.Avatar", rivalAvatar);
  const std::pair<const char*, std::atomic<bool>*> flags[] = {
      {"StartedFlag", &StartedFlag},       {"OwnsubmittedFlag", &OwnsubmittedFlag},
      {"RivalsubmittedFlag", &RivalsubmittedFlag}, {"wrong_wordFlag", &wrong_wordFlag},
      {"NotifWin", &NotifWin},             {"NotifLose", &NotifLose},
      {"NotifDraw", &NotifDraw},           {"Win", &Win},
      {"Lose", &Lose},                     {"Draw", &Draw},
      {"NoMoreTry", &NoMoreTry},           {"NoMoreTryLose", &NoMoreTryLose},
      {"findword", &findword},             {"winafterloss", &winafterloss},
      {"LoadOwnMatrix", &LoadOwnMatrix},   {"LoadRivalMatrix", &LoadRivalMatrix},
      {"HintCorrectFlag", &HintCorrectFlag}, {"HintWrongFlag", &HintWrongFlag},
      {"HintIncludedFlag", &HintIncludedFlag}, {"Done", &Done},
      {"Defeat", &Defeat},                 {"CanceledFlag", &CanceledFlag}};
  for (const auto& [name, flag] : flags) {
    bool value = flag->load();
    f(name, value);
  }
  std::vector<int> own = OwnResult.get().codes(), other = RivalResult.get().codes();
  f("OwnResult", own)("RivalResult", other);
  auto ownRows = plainRows(OwnPlayerRows.get()), rivalRows = plainRows(RivalPlayerRows.get());
  f("OwnPlayerRows", ownRows)("RivalPlayerRows", rivalRows);
  std::int64_t started = std::chrono::duration_cast<std::chrono::milliseconds>(StartTime.get().time_since_epoch()).count();
  f("StartTime", started)("AnswerWord", answer)("Answertemp", sent);
  int hintIndex = HintCorrectWordIndex.load();
  std::vector<std::string> wrong = HintWrongWords.get(), included = HintIncludedWords.get();
  f("HintCorrectWord", hintLetter)("HintCorrectWordIndex", hintIndex)("HintWrongWords", wrong)("HintIncludedWords", included);
  int levelNow = CurrentLevel.load(), levelNext = NextLevel.load(), xpNow = CurrentXp.load(), xpNext = NextXp.load();
  f("CurrentLevel", levelNow)("NextLevel", levelNext)("CurrentXp", xpNow)("NextXp", xpNext);
}

}  // namespace wordgame
