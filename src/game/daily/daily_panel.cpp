/*
 * Starts the day's match from the menu and shows the player's finished or running day. StartDaily
 * puts up the loading screen and asks the link for a match; ShowPlayed takes that screen down,
 * opens the panel and requests the day. onAnswer stores the parsed day with the time it came, fill
 * draws the board, and update then keeps the countdown running from those two values. day_ is
 * empty until a good answer arrives, which keeps update idle.
 */
#include "game/daily/daily_panel.h"

#include <cmath>

#include "common/utf8.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "game/common/panel.h"
#include "game/matchscreens/share_text.h"
#include "game/menu/match_link.h"
#include "game/menu/meta_scene.h"
#include "game/stats/screen_panel.h"
#include "platform/json_read.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"

namespace wordgame::daily {
namespace {

constexpr const char* kNotReached = "روز از سرور نرسید؛ دوباره امتحان کن.";

// An empty outcome means undecided, and played then tells a running match from one not begun. On a
// victory the number of rows is the number of guesses used.
std::string outcomeLine(const DailyDay& day) {
  if (day.outcome == "victory") return "واژهٔ امروز را با " + matchscreens::persianDigits(static_cast<long long>(day.rows.size())) + " حدس پیدا کردی";
  if (day.outcome == "defeat") return "واژهٔ امروز را پیدا نکردی";
  if (day.outcome == "draw") return "وقت واژهٔ امروز تمام شد";
  return day.played ? "بازی امروز هنوز تمام نشده" : "هنوز واژهٔ امروز را بازی نکرده‌ای";
}

}  // namespace

void DailyPanel::fields(Fields& f) {
  f("Cells", Cells)("DayTitle", DayTitle)("Outcome", Outcome)("Answer", Answer)("Countdown", Countdown);
  f("Message", Message)("Body", Body)("DailyLeaderboard", DailyLeaderboard);
}

void DailyPanel::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("StartDaily", &DailyPanel::StartDaily);
  a("ShowPlayed", &DailyPanel::ShowPlayed);
  a("OpenBoard", &DailyPanel::OpenBoard);
}

void DailyPanel::StartDaily() {
  // Checked before the loading screen goes up, so this early return has nothing to take down.
  if (menuLinkState(engine()) != MenuLinkState::Open) {
    engine().log().line("DailyPanel: the match link is not open; no daily start");
    callMainMenu(engine(), "OpenUI_Panel_NoConnection");
    return;
  }
  showSceneLoading(engine(), scenes::kMainMenu, true);
  if (auto started = startDailyOnLink(engine()); !started.ok()) {
    // Only a failed start hides the loading screen here; after a successful one it stays up.
    stats::hideScreenLoading(engine());
    engine().log().line("DailyPanel: " + started.error().message);
  }
}

void DailyPanel::ShowPlayed() {
  stats::hideScreenLoading(engine());
  // A panel already showing isn't pushed on the screen stack again, only refreshed. If the stack
  // refuses a hidden panel, no request is sent.
  if (!object().activeSelf() && !stats::openOnScreenStack(engine(), object().ref())) return;
  day_.reset();
  setShown(Body, false);
  showMessage("در حال گرفتن بازی امروز…");
  // Numbers the request so that a reply to an earlier call can't overwrite the newer one.
  const int number = ++asked_;
  auto self = handleTo(this);
  if (!stats::serverRequest(engine(), HttpMethod::Get, "api/daily", "", [self, number](const HttpResponse& answer) {
        DailyPanel* me = self.get();
        if (me != nullptr && number == me->asked_) me->onAnswer(answer);
      }))
    showMessage(kNotReached);
}

void DailyPanel::OpenBoard() {
  // Found by text, so both names must match the registered component name and the action declared
  // in DailyBoardPanel::actions.
  if (DailyLeaderboard) (void)invokeAction(*DailyLeaderboard, "DailyBoardPanel", "Open");
}

void DailyPanel::onAnswer(const HttpResponse& answer) {
  auto body = answer.status == 200 ? parseJson(answer.body) : Result<Json>(fail("status " + std::to_string(answer.status)));
  auto parsed = body.ok() ? parseDailyDay(body.value()) : Result<DailyDay>(body.error());
  if (!parsed.ok()) {
    engine().log().line("DailyPanel: daily: " + parsed.error().message);
    return showMessage(kNotReached);
  }
  day_ = parsed.value();
  receivedAt_ = engine().time().realtime();
  // The countdown restarts at nextInSeconds, which the parser keeps at 0 or more, so -1 can't
  // equal it and the first text is written even if the last answer showed the same second.
  shownSeconds_ = -1;
  showMessage("");
  setShown(Body, true);
  fill();
}

void DailyPanel::fill() {
  const DailyDay& day = *day_;
  setTextOf(DayTitle, "واژهٔ روز " + matchscreens::persianDigits(day.day) + (day.hard ? " — حالت سخت" : ""));
  setTextOf(Outcome, outcomeLine(day));
  setTextOf(Answer, day.answer.empty() ? "" : "واژه: " + day.answer);
  for (std::size_t i = 0; i < Cells.size(); ++i) {
    Object* cell = Cells[i].get();
    if (cell == nullptr) continue;
    // Five cells to a row: cell 13 is row 2, place 3, both counted from 0.
    const std::size_t row = i / 5, place = i % 5;
    const bool filled = row < day.rows.size();
    // -1 matches none of the three looks, so a cell beyond the played rows shows no mark.
    const int mark = filled ? day.rows[row][place] : -1;
    setShown(cell->child("Correct") ? cell->child("Correct")->ref() : ObjectRef(), mark == 2);
    setShown(cell->child("Included") ? cell->child("Included")->ref() : ObjectRef(), mark == 1);
    setShown(cell->child("Wrong") ? cell->child("Wrong")->ref() : ObjectRef(), mark == 0);
    std::string letter;
    // words may be shorter than rows; such a row keeps its marks but gets no letters. Decoding to
    // code points lets place count letters, not bytes.
    if (filled && row < day.words.size()) {
      const std::u32string word = utf8::decodeLossy(day.words[row]);
      if (place < word.size()) letter = utf8::encode(word[place]);
    }
    if (Object* text = cell->child("Letter")) setTextOf(text->ref(), letter);
  }
  showCountdown();
}

void DailyPanel::update() {
  if (day_) showCountdown();
}

void DailyPanel::showCountdown() {
  const double elapsed = engine().time().realtime() - receivedAt_;
  // Counts down from the moment of arrival, without the wall clock: 90 seconds left and 30.7
  // elapsed give 90 - 30 = 60.
  const long long left = day_->nextInSeconds - static_cast<long long>(std::floor(elapsed));
  // Called on every update, but the text changes only when the whole second does.
  if (left == shownSeconds_) return;
  shownSeconds_ = left;
  setTextOf(Countdown, left > 0 ? "واژهٔ بعدی تا " + countdownText(left) : "واژهٔ تازه آماده است");
}

void DailyPanel::showMessage(const std::string& text) {
  setTextOf(Message, text);
  setShown(Message, !text.empty());
}

}  // namespace wordgame::daily
