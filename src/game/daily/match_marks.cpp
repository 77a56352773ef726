/*
 * Collects what the share text adds about a solo match by asking the server once at start. The
 * link says whether this is the daily match, and that picks one of two requests, each with its own
 * handler. Both handlers write marks_, which shareMarks hands out as it stands, so a reader that
 * comes before the answer gets the defaults.
 */
#include "game/daily/match_marks.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/common/match_link.h"
#include "game/daily/daily_answer.h"
#include "game/hardmode/hard_mode_text.h"
#include "game/stats/screen_panel.h"
#include "platform/json_read.h"

namespace wordgame::daily {

void MatchMarks::fields(Fields& f) {
  if (f.loading()) return;  // set from the server, never by a scene
  f("dailyDay", marks_.dailyDay)("hardMode", marks_.hardMode);
}

void MatchMarks::start() {
  const Handle<MatchLink> link = findMatchLink(engine());
  if (!link) return;
  auto self = handleTo(this);
  if (link->dailyMatch()) {
    (void)stats::serverRequest(engine(), HttpMethod::Get, "api/daily", "", [self](const HttpResponse& answer) {
      if (MatchMarks* me = self.get()) me->onDaily(answer);
    });
    // The daily answer carries hard mode too, so the preferences aren't asked for.
    return;
  }
  (void)stats::serverRequest(engine(), HttpMethod::Get, "api/account/preferences", "",
                             [self](const HttpResponse& answer) {
                               if (MatchMarks* me = self.get()) me->onPreferences(answer);
                             });
}

void MatchMarks::onDaily(const HttpResponse& answer) {
  auto body = answer.status == 200 ? parseJson(answer.body) : Result<Json>(fail("status " + std::to_string(answer.status)));
  auto day = body.ok() ? parseDailyDay(body.value()) : Result<DailyDay>(body.error());
  // On failure marks_ stays as it was and only the log tells of it.
  if (!day.ok()) return engine().log().line("MatchMarks: daily: " + day.error().message);
  marks_.dailyDay = day.value().day;
  marks_.hardMode = day.value().hard;
}

void MatchMarks::onPreferences(const HttpResponse& answer) {
  auto body = answer.status == 200 ? parseJson(answer.body) : Result<Json>(fail("status " + std::to_string(answer.status)));
  auto on = body.ok() ? hardmode::parseHardModePreference(body.value()) : Result<bool>(body.error());
  if (!on.ok()) return engine().log().line("MatchMarks: preferences: " + on.error().message);
  // dailyDay is left untouched, since this path is taken only for a match that isn't the daily
  // one.
  marks_.hardMode = on.value();
}

}  // namespace wordgame::daily
