/*
 * Fills the label from the link's refusal, activates the object and schedules its hiding, with a
 * counter tying each timer to the showing that started it.
 */
#include "game/hardmode/hard_mode_notice.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/common/match_link.h"
#include "game/hardmode/hard_mode_text.h"
#include "game/menu/meta_scene.h"

namespace wordgame::hardmode {

void HardModeNotice::fields(Fields& f) { f("Label", Label)("Seconds", Seconds); }

void HardModeNotice::actions(Actions& a) { a("Show", [this] { Show(); }); }

void HardModeNotice::Show() {
  const Handle<MatchLink> link = findMatchLink(engine());
  if (!link) return;
  setTextOf(Label, refusalNotice(link->hardModeRefusal()));
  object().setActive(true);
  const int shown = ++shown_;
  invoke([this, shown] {
    // A second Show makes shown_ 2, so the first timer, holding 1, leaves the notice up.
    if (shown == shown_) object().setActive(false);
  }, Seconds);
}

}  // namespace wordgame::hardmode
