/*
 * Drives a match header: it is filled on enabling, by the scene it stands in, and its clock and
 * the board's cut-offs are then brought up to date in each update. filledFrom_ remembers the match
 * start of the last fill, so a new match record leads to a new fill. flagtime marks that the end
 * of the time has been acted on. The row methods work apart from the clock and only in the
 * multiplayer scene.
 */
#include "game/matchscreens/ui_header_multiplayer.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/user_info.h"
#include "game/common/match_link.h"
#include "game/common/avatar.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"

namespace wordgame::matchscreens {
namespace {
// A remaining time of 300 shows as 5 minutes and 0 seconds.
constexpr int kTutorialSeconds = 300;
}  // namespace

void UI_Header_Multiplayer::start() {
  sceneName = engine().activeSceneName();
  if (sceneName != scenes::kTutorial) findServices();
}

void UI_Header_Multiplayer::onEnable() {
  sceneName = engine().activeSceneName();
  if (sceneName == scenes::kTutorial) {
    startTutorialClock();
    return;
  }
  // The fills below need the profile and the link, so they are looked up here without relying on
  // start.
  findServices();
  if (sceneName == scenes::kMultiplayer) setinfo();
  if (sceneName == scenes::kSingleplayer) SetinfoSinglePlayer();
}

void UI_Header_Multiplayer::startTutorialClock() {
  clock.startAt(serverNow(engine()), kTutorialSeconds);
  clock.flag = true;
}

void UI_Header_Multiplayer::setinfo() {
  // A failed fill leaves filledFrom_ alone, so it names only a start that was really shown.
  if (fillOpening(Match::League)) filledFrom_ = clock.MatchStart;
}

void UI_Header_Multiplayer::SetinfoSinglePlayer() {
  if (!fillOpening(Match::Solo)) return;
  filledFrom_ = clock.MatchStart;
  setGoldNum();
  // profile needs no test here, since fillOpening returned true only with a profile.
  writeText(PlayerLevel, std::to_string(profile->level));
}

void UI_Header_Multiplayer::setGoldNum() {
  // This is also an action and may be called before the header has found its profile.
  if (!profile) profile = findProfile(engine());
  if (profile) writeText(Coin, std::to_string(profile->Gold));
}

void UI_Header_Multiplayer::refillOnNewRecord() {
  // Until a first fill has set the flag there is nothing to refill. The tutorial ends here too, as
  // no link is looked up for it.
  if (!Socket || !clock.flag) return;
  // Without this test every update would fill the header and start the clock again, which would
  // undo a stop.
  if (Socket->startTime() == filledFrom_) return;
  if (sceneName == scenes::kMultiplayer) setinfo();
  if (sceneName == scenes::kSingleplayer) SetinfoSinglePlayer();
}

void UI_Header_Multiplayer::update() {
  // Comes before the tick so that a new match is timed from its own start in the same frame.
  refillOnNewRecord();
  if (const auto face = clock.tick(engine(), TimeMask)) {
    showClockFace(*face, Min, Sec, TimeMask);
    applyCutoffs(engine(), *face);
  } else if (clock.flag && !clock.stopped && !flagtime) {
    // tick gives no face for a stopped clock as well as for time that is up; the condition leaves
    // only the latter, and only until flagtime is set.
    clockRanOut();
  }
}

// In a multiplayer match without a defeat flagtime stays false, so update asks again on later
// frames and still catches a defeat recorded after the time ran out.
void UI_Header_Multiplayer::clockRanOut() {
  if (sceneName == scenes::kTutorial) {
    // Set before the lookup, so the ending is tried once even if the canvas is not found.
    flagtime = true;
    ObjectRef tutorial = engine().find("Canvas_Tutorial");
    if (tutorial) (void)invokeAction(*tutorial, "TotorialsHandler", "OpenUI_ResultLose");
  } else if (sceneName == scenes::kMultiplayer && Socket && Socket->defeat()) {
    // Lost with time left and guessing on: the end of the clock makes the loss final.
    flagtime = true;
    Socket->raiseLoseFlag();
  }
  // Otherwise the server announces the end of the match.
}

void UI_Header_Multiplayer::SetOwnRow(const RowMarks& marks) {
  if (!inScene(engine(), scenes::kMultiplayer)) return;
  addMarkRow(engine(), IndicatorElement, OwnList, marks);
  // Counted after the row was added, so the new row is included.
  writeText(OwnPlayerTries, std::to_string(rowCount(OwnList)));
}

void UI_Header_Multiplayer::SetRivalRow(const RowMarks& marks) {
  if (!inScene(engine(), scenes::kMultiplayer)) return;
  addMarkRow(engine(), IndicatorElement, RivalList, marks);
  writeText(RivalPlayerTries, std::to_string(rowCount(RivalList)));
}

// Replaces the whole list from the link's record, where SetOwnRow adds a single row to what is
// there.
void UI_Header_Multiplayer::SetOwnMatrixRows() {
  if (!inScene(engine(), scenes::kMultiplayer) || !Socket) return;
  const auto rows = Socket->ownRows();
  rebuildMarkRows(engine(), IndicatorElement, OwnList, rows);
  writeText(OwnPlayerTries, std::to_string(rows.size()));
}

void UI_Header_Multiplayer::setRivalMatrixRows() {
  if (!inScene(engine(), scenes::kMultiplayer) || !Socket) return;
  const auto rows = Socket->rivalRows();
  rebuildMarkRows(engine(), IndicatorElement, RivalList, rows);
  writeText(RivalPlayerTries, std::to_string(rows.size()));
}

void UI_Header_Multiplayer::fields(Fields& f) {
  f("OwnPlayerName", OwnPlayerName);
  f("OwnPlayerAvatar", OwnPlayerAvatar);
  // The key differs from the member's name, so renaming the member must not change the key.
  f("OwnPlayerTrys", OwnPlayerTries);
  f("RivalPlayerName", RivalPlayerName);
  f("PlayerLevel", PlayerLevel);
  f("RivalPlayerAvatar", RivalPlayerAvatar);
  f("RivalPlayerTrys", RivalPlayerTries);
  rowAndClockFields(f, IndicatorElement, OwnList, RivalList, clock, TimeMask, Min, Sec);
  f("sceneName", sceneName);
  f("Coin", Coin);
  f("flagtime", flagtime);
}

// SetOwnRow and SetRivalRow, which take marks, are not callable by name.
void UI_Header_Multiplayer::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("setinfo", &UI_Header_Multiplayer::setinfo);
  a("SetinfoSinglePlayer", &UI_Header_Multiplayer::SetinfoSinglePlayer);
  a("setGoldNum", &UI_Header_Multiplayer::setGoldNum);
  a("SetOwnMatrixRows", &UI_Header_Multiplayer::SetOwnMatrixRows);
  a("setRivalMatrixRows", &UI_Header_Multiplayer::setRivalMatrixRows);
}

}  // namespace wordgame::matchscreens
