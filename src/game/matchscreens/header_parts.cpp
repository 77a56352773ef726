/*
 * Gives the match headers their shared parts: a countdown on server time and the lists of mark
 * rows. startAt fixes the clock's end; each tick works out the time left, books the next frame it
 * needs and returns a face, which showClockFace draws and applyCutoffs turns into limits on the
 * board. Mark rows are copies of a template placed by their count in the list, so rebuilding
 * depends on rowCount skipping rows that are about to be destroyed.
 */
#include "game/matchscreens/header_parts.h"

#include <string>

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/user_info.h"
#include "game/board/game_handler.h"
#include "game/board/indicator_element.h"
#include "game/matchscreens/match_header.h"
#include "game/common/avatar.h"
#include "game/common/persistent_objects.h"

namespace wordgame::matchscreens {
namespace {
// Leaves the Text untouched when the digits are the same, as on the many ticks within one second.
// Numbers are not padded: 5 is written as "5".
void setIfChanged(const Handle<Text>& text, int value) {
  Text* t = text.get();
  if (!t) return;
  std::string digits = std::to_string(value);
  if (t->text != digits) t->text = std::move(digits);
}
constexpr float kRowGap = 3;
}  // namespace

// Clears stopped, so a stopped clock can be started again, but does not touch flag: tick returns
// nothing until flag is true as well.
void HeaderClock::startAt(ServerTime start, int seconds) {
  MatchStart = start;
  matchEnd = start + std::chrono::seconds(seconds);
  matchDur = seconds;
  stopped = false;
}

namespace {
// The bar's width in window pixels: its canvas width at the window's scale (0 without a window).
int barPixels(Engine& engine, const Handle<Image>& bar) {
  const Image* image = bar.get();
  const float canvasPixels = engine.screen().safeArea.w;
  if (!image || canvasPixels <= 0) return 0;
  // A bar half as wide as the canvas in a window 800 pixels wide gives 400.
  const float width = worldRect(image->object()).w * canvasPixels / kCanvasWidth;
  // Also turns a NaN into 0, since both comparisons fail, and keeps out values too large for int,
  // whose conversion would be undefined.
  return width > 0 && width < 1e6f ? static_cast<int>(width) : 0;
}
}  // namespace

// An empty result means the clock is not running and there is nothing to draw.
std::optional<ClockFace> HeaderClock::tick(Engine& engine, const Handle<Image>& bar) {
  if (!flag || stopped) return std::nullopt;
  endtimespan = secondsUntil(matchEnd, serverNow(engine));
  // The function gives a delay, while requestFrameAt takes a point in time, hence the sum with
  // realtime. Without a value no frame is requested.
  if (const auto next = secondsUntilFaceChanges(endtimespan, matchDur, barPixels(engine, bar))) {
    engine.requestFrameAt(engine.time().realtime() + *next);
  }
  return clockFace(endtimespan, matchDur);
}

void stopMatchClocks(Engine& engine) {
  for (Object* root : engine.sceneRoots()) {
    for (MatchHeader* header : root->getAllInChildren<MatchHeader>(true)) header->clock.stop();
  }
}

void showClockFace(const ClockFace& face, const Handle<Text>& Min, const Handle<Text>& Sec,
                   const Handle<Image>& TimeMask) {
  setIfChanged(Min, face.minutes);
  setIfChanged(Sec, face.seconds);
  if (Image* bar = TimeMask.get()) bar->setFillAmount(face.fill);
}

void applyCutoffs(Engine& engine, const ClockFace& face) {
  // Most ticks end here, before the board is looked up. The flags below are only ever set, never
  // cleared, so repeating this on later ticks changes nothing.
  if (!face.hintsEnd && !face.submitEnd) return;
  ObjectRef handler = engine.find("GameHandler");
  auto* board = handler ? handler->get<GameHandler>() : nullptr;
  if (!board) return;
  if (face.hintsEnd) board->HintTimeEnd = true;
  if (face.submitEnd) board->SubmitTimeEnd = true;
}

int rowCount(const ObjectRef& list) {
  if (!list) return 0;
  int n = 0;
  // Rows of a rebuild are only queued for destruction; they must not count for what stays.
  for (const auto& child : list->children()) n += child->destroying() || child->destroyQueued() ? 0 : 1;
  return n;
}

void addMarkRow(Engine& engine, const ObjectRef& rowTemplate, const ObjectRef& list, const RowMarks& marks) {
  if (!rowTemplate || !list) return;
  auto made = engine.instantiate(rowTemplate, list);
  if (!made.ok()) {
    engine.log().line("Header: cannot copy the row template: " + made.error().message);
    return;
  }
  ObjectRef row = made.value();
  // Rows stack down from the list's top, oldest first, 3 units apart.
  const int index = rowCount(list) - 1;
  row->rect().anchorMin = row->rect().anchorMax = Vec2{0.5f, 0};
  row->rect().pivot = Vec2{0.5f, 0};
  // The copy is already in the list when it is counted, hence the minus one above: the third row
  // gets index 2 and, at a height of 20, the position 2 * (20 + 3) = 46.
  row->rect().position = Vec2{0, static_cast<float>(index) * (row->rect().size.y + kRowGap)};
  row->setActive(true);
  if (auto* indicator = row->get<IndicatorElement>()) indicator->SetElementsStatus(marks);
}

void rebuildMarkRows(Engine& engine, const ObjectRef& rowTemplate, const ObjectRef& list,
                     const std::vector<RowMarks>& rows) {
  if (!list) return;
  // The old rows are still children while the new ones are added; since rowCount skips them, the
  // first new row gets index 0.
  for (const auto& child : list->children()) engine.destroy(child->ref());
  for (const RowMarks& row : rows) addMarkRow(engine, rowTemplate, list, row);
}

void rowAndClockFields(Fields& f, ObjectRef& IndicatorElement, ObjectRef& OwnList, ObjectRef& RivalList,
                       HeaderClock& clock, Handle<Image>& TimeMask, Handle<Text>& Min, Handle<Text>& Sec) {
  f("IndicatorElement", IndicatorElement);
  f("OwnList", OwnList);
  f("RivalList", RivalList);
  f("flag", clock.flag);
  f("TimeMask", TimeMask);
  f("matchDur", clock.matchDur);
  f("endtimespan", clock.endtimespan);
  f("Min", Min);
  f("Sec", Sec);
}

Handle<userInfo> findProfile(Engine& engine) {
  return findOnGameManager<userInfo>(engine);
}

// Writes without comparing, unlike setIfChanged; an empty handle is ignored.
void writeText(const Handle<Text>& text, std::string value) {
  if (Text* t = text.get()) t->text = std::move(value);
}

void showAvatar(const Handle<Avatar>& view, int index, AvatarFrame frame) {
  Avatar* avatar = view.get();
  if (!avatar) return;
  switch (frame) {
    case AvatarFrame::Unchanged: avatar->SetAvatar(index); break;
    case AvatarFrame::Winner: avatar->setwin(index); break;
    case AvatarFrame::Loser: avatar->setLose(index); break;
  }
}

}  // namespace wordgame::matchscreens
