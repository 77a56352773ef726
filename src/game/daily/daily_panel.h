#pragma once
// DailyPanel: the menu's day's-word screen "UI_Daily". Its control on the menu starts the day's
// solo match (`SEND /topic/matcher/daily`), which the solo screen plays like any solo match. The
// server allows one a day: a second start is refused (error queue {"entity":"daily",
// "type":"played"}), and the dispatcher then calls ShowPlayed, which opens this screen with the
// day's finished board from the server (`GET api/daily`): the rows in their marks and letters,
// the answer once decided, and a countdown to the next word.
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "platform/http_client.h"
#include "engine/handle.h"
#include "game/daily/daily_answer.h"

namespace wordgame::daily {

class DailyPanel : public Component {
 public:
  // Ten rows of five cells, row by row, each row from its right (first letter) to its left; a
  // cell holds the looks "Correct", "Included", "Wrong" and the Text "Letter".
  std::vector<ObjectRef> Cells;
  ObjectRef DayTitle, Outcome, Answer, Countdown, Message;  // Texts
  ObjectRef Body;              // the board and its texts, hidden until the server answers
  ObjectRef DailyLeaderboard;  // the day's winners (DailyBoardPanel)

  void fields(Fields& f) override;
  void actions(Actions& a) override;
  void update() override;

  // The menu's control: the day's match, or the finished board when the link cannot start one.
  void StartDaily();
  // Opens this screen with the day's board from the server.
  void ShowPlayed();
  void OpenBoard();

  const std::optional<DailyDay>& received() const { return day_; }

 // The server's answer, handled on the main thread (also fed directly by tests).
  void onAnswer(const HttpResponse& answer);

 private:
  void fill();
  void showMessage(const std::string& text);
  void showCountdown();

  std::optional<DailyDay> day_;
  double receivedAt_ = 0;     // real time the answer came
  long long shownSeconds_ = -1;
  int asked_ = 0;
};

}  // namespace wordgame::daily
