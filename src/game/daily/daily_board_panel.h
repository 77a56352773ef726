#pragma once
// DailyBoardPanel: the day's winners "UI_DailyLeaderboard" (from the leaderboards and the
// day's-word screen): `GET api/leaderboard/daily`, fewest rows first, then least time, each row
// with its place, avatar, name, rows used and time; below them the player's own row once the
// player has won the day's word.
#include <optional>

#include "engine/component.h"
#include "platform/http_client.h"
#include "engine/handle.h"
#include "game/daily/daily_answer.h"

namespace wordgame::daily {

class DailyBoardPanel : public Component {
 public:
  ObjectRef Content;      // the list's content: rows are copies of RowTemplate, "Row0", "Row1", ...
  ObjectRef RowTemplate;  // children "Rank", "Name", "Rows", "Time" (Texts) and "Avatar"
  ObjectRef OwnRow;       // the same children, for the player's own row
  ObjectRef Title, Message;  // Texts
  float RowPitch = 108;

  void fields(Fields& f) override;
  void actions(Actions& a) override;

  void Open();

  const std::optional<DailyBoard>& received() const { return board_; }

 // The server's answer, handled on the main thread (also fed directly by tests).
  void onAnswer(const HttpResponse& answer);

 private:
  void fill();
  void showMessage(const std::string& text);

  std::optional<DailyBoard> board_;
  int asked_ = 0;
};

}  // namespace wordgame::daily
