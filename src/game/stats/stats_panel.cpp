/*
 * Shows the player's figures afresh at each opening. Open puts the panel on the screen's stack,
 * ShowKind picks the tab, and Reload clears the old figures and asks the server. The answer comes
 * back through onAnswer, which parses it, stores it in stats_ and calls fill. The chosen tab lives
 * in kind_ apart from the figures, so the tab can change while a request is still running.
 */
#include "game/stats/stats_panel.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/common/panel.h"
#include "game/menu/meta_scene.h"
#include "game/stats/screen_panel.h"
#include "platform/json_read.h"
#include "game/common/member_actions.h"

namespace wordgame::stats {

void StatsPanel::fields(Fields& f) {
  f("Played", Played)("Wins", Wins)("WinRate", WinRate)("CurrentStreak", CurrentStreak)("BestStreak", BestStreak);
  f("Bars", Bars)("LastBars", LastBars)("Counts", Counts);
  f("LeagueActive", LeagueActive)("LeagueInactive", LeagueInactive)("SoloActive", SoloActive);
  f("SoloInactive", SoloInactive)("Message", Message)("Body", Body);
  f("BarWidth", BarWidth)("BarMinWidth", BarMinWidth);
}

void StatsPanel::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("Open", &StatsPanel::Open);
  a("ShowKind", &StatsPanel::ShowKind);
  a("Reload", &StatsPanel::Reload);
}

void StatsPanel::Open(int kind) {
  if (!openOnScreenStack(engine(), object().ref())) return;
  ShowKind(kind);
  Reload();
}

void StatsPanel::ShowKind(int kind) {
  // A value other than 1 falls back to league, so kind_ holds just 0 or 1.
  kind_ = kind == 1 ? 1 : 0;
  setShown(LeagueActive, kind_ == 0);
  setShown(LeagueInactive, kind_ != 0);
  setShown(SoloActive, kind_ == 1);
  setShown(SoloInactive, kind_ != 1);
  // Before the figures arrive only the tabs change; onAnswer fills in the chosen kind later.
  if (stats_) fill();
}

void StatsPanel::Reload() {
  // The figures shown are the server's of this opening, never an older answer's.
  stats_.reset();
  setShown(Body, false);
  showMessage("در حال گرفتن آمار…");
  const int number = ++asked_;
  auto self = handleTo(this);
  const bool sent = serverRequest(engine(), HttpMethod::Get, "api/account/stats", "",
                                  [self, number](const HttpResponse& answer) {
                                    // The handle yields null once the panel is gone. After two
                                    // reloads asked_ is 2, so a late answer to request 1 is
                                    // dropped.
                                    StatsPanel* me = self.get();
                                    if (me != nullptr && number == me->asked_) me->onAnswer(answer);
                                  });
  // Without a request no answer will replace the waiting text, so it is replaced here.
  if (!sent) showMessage("آمار در دسترس نیست.");
}

void StatsPanel::onAnswer(const HttpResponse& answer) {
  if (answer.status != 200) return showMessage("آمار از سرور نرسید؛ دوباره امتحان کن.");
  auto body = parseJson(answer.body);
  auto parsed = body.ok() ? parsePlayerStats(body.value()) : Result<PlayerStats>(body.error());
  if (!parsed.ok()) {
    engine().log().line("StatsPanel: statistics: " + parsed.error().message);
    return showMessage("آمار از سرور نرسید؛ دوباره امتحان کن.");
  }
  stats_ = parsed.value();
  showMessage("");
  setShown(Body, true);
  fill();
}

// Needs stats_ to hold a value; both callers make sure of that first.
void StatsPanel::fill() {
  const KindStats& kind = kind_ == 1 ? stats_->solo : stats_->league;
  setTextOf(Played, std::to_string(kind.played));
  setTextOf(Wins, std::to_string(kind.wins));
  setTextOf(WinRate, std::to_string(kind.winRate));
  setTextOf(CurrentStreak, std::to_string(kind.currentStreak));
  setTextOf(BestStreak, std::to_string(kind.bestStreak));
  const int last = lastMatchBar(kind);
  for (int bar = 0; bar < kRowsInAMatch; ++bar) {
    const auto at = static_cast<std::size_t>(bar);
    // With the default widths a share of 0.5 gives 12 + 0.5 * 388 = 206, and an empty bar still
    // shows 12.
    const float width = BarMinWidth + barShare(kind, bar) * (BarWidth - BarMinWidth);
    for (const auto* list : {&Bars, &LastBars}) {
      if (at < list->size() && (*list)[at]) (*list)[at]->rect().size.x = width;
    }
    // When last is -1 no index matches it, so the plain bars show and the highlighted ones are
    // hidden.
    if (at < Bars.size()) setShown(Bars[at], bar != last);
    if (at < LastBars.size()) setShown(LastBars[at], bar == last);
    if (at < Counts.size()) setTextOf(Counts[at], std::to_string(kind.distribution[at]));
  }
}

void StatsPanel::showMessage(const std::string& text) {
  setTextOf(Message, text);
  setShown(Message, !text.empty());
}

}  // namespace wordgame::stats
