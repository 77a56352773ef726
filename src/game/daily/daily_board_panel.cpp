/*
 * Shows the day's winners as a list built anew from each server answer. Open empties the screen
 * and sends the request, onAnswer parses the reply, and fill copies one template row per winner. A
 * message text stands in for the list while the answer is awaited, when it fails and when nobody
 * has won yet. board_ holds a value only after a good answer, and fill depends on that.
 */
#include "game/daily/daily_board_panel.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/common/panel.h"
#include "game/matchscreens/share_text.h"
#include "game/common/avatar.h"
#include "game/menu/meta_list.h"
#include "game/menu/meta_scene.h"
#include "game/stats/screen_panel.h"
#include "platform/json_read.h"

namespace wordgame::daily {
namespace {

constexpr const char* kNotReached = "جدول امروز از سرور نرسید؛ دوباره امتحان کن.";

// Children are found by name and a missing one is skipped, so a row layout may leave some out. It
// serves both the list rows and the player's own row.
void fillRow(Object& row, const DailyWinner& winner) {
  auto text = [&](const char* name, const std::string& value) {
    if (Object* child = row.child(name)) setTextOf(child->ref(), value);
  };
  text("Rank", matchscreens::persianDigits(winner.rank));
  text("Name", winner.name);
  text("Rows", matchscreens::persianDigits(winner.rows) + " حدس");
  text("Time", durationText(winner.seconds));
  if (Object* avatar = row.child("Avatar")) {
    if (auto* view = avatar->get<Avatar>()) view->SetAvatar(winner.avatar);
  }
}

}  // namespace

void DailyBoardPanel::fields(Fields& f) {
  f("Content", Content)("RowTemplate", RowTemplate)("OwnRow", OwnRow)("Title", Title)("Message", Message);
  f("RowPitch", RowPitch);
}

void DailyBoardPanel::actions(Actions& a) { a("Open", [this] { Open(); }); }

void DailyBoardPanel::Open() {
  if (!stats::openOnScreenStack(engine(), object().ref())) return;
  board_.reset();
  clearRows(Content);
  setShown(OwnRow, false);
  showMessage("در حال گرفتن جدول امروز…");
  // Each opening takes a new number, and the callback drops an answer whose number is no longer
  // the latest. Opened twice, the panel ignores the first reply, which would otherwise add its
  // rows to the list as well.
  const int number = ++asked_;
  // The panel may be gone when the answer comes, so the callback holds a handle and checks it
  // rather than capturing this.
  auto self = handleTo(this);
  if (!stats::serverRequest(engine(), HttpMethod::Get, "api/leaderboard/daily", "",
                            [self, number](const HttpResponse& answer) {
                              DailyBoardPanel* me = self.get();
                              if (me != nullptr && number == me->asked_) me->onAnswer(answer);
                            }))
    showMessage(kNotReached);
}

void DailyBoardPanel::onAnswer(const HttpResponse& answer) {
  // A status other than 200 becomes an error like a parse failure, so all failures meet in the one
  // check below.
  auto body = answer.status == 200 ? parseJson(answer.body) : Result<Json>(fail("status " + std::to_string(answer.status)));
  auto parsed = body.ok() ? parseDailyBoard(body.value()) : Result<DailyBoard>(body.error());
  if (!parsed.ok()) {
    engine().log().line("DailyBoardPanel: daily board: " + parsed.error().message);
    return showMessage(kNotReached);
  }
  board_ = parsed.value();
  fill();
}

void DailyBoardPanel::fill() {
  setTextOf(Title, "برندگان واژهٔ روز " + matchscreens::persianDigits(board_->day));
  showMessage(board_->board.empty() ? "هنوز کسی واژهٔ امروز را پیدا نکرده است." : "");
  const ListWindow window{RowPitch};
  const int rows = static_cast<int>(board_->board.size());
  // The height uses the same pitch as the row copies below, so the scroll area matches the rows
  // placed in it. Rows are only added here; Open has cleared the old ones.
  setContentHeight(Content, window.contentHeight(rows));
  for (int i = 0; i < rows; ++i) {
    if (Object* row = copyRowObject(engine(), RowTemplate, Content, i, RowPitch, "Row" + std::to_string(i),
                                    "DailyBoardPanel"))
      fillRow(*row, board_->board[static_cast<std::size_t>(i)]);
  }
  setShown(OwnRow, board_->me.has_value());
  if (board_->me && OwnRow) fillRow(*OwnRow, *board_->me);
}

void DailyBoardPanel::showMessage(const std::string& text) {
  setTextOf(Message, text);
  setShown(Message, !text.empty());
}

}  // namespace wordgame::daily
