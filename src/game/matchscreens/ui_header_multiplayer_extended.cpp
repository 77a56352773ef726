/*
 * Fills the expanded match header from the profile and the match link, then redraws its clock.
 * setinfo runs each time the header is enabled, after findServices has looked up what it reads
 * from, while update moves the clock on its own every frame. The two mark lists can grow by one
 * row or be rebuilt from the rows the link holds.
 */
#include "game/matchscreens/ui_header_multiplayer_extended.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/user_info.h"
#include "game/common/match_link.h"
#include "game/common/avatar.h"
#include "game/common/member_actions.h"

namespace wordgame::matchscreens {

void UI_Header_MultiplayerExtended::start() { findServices(); }

void UI_Header_MultiplayerExtended::onEnable() {
  findServices();
  setinfo();
}

void UI_Header_MultiplayerExtended::setinfo() {
  // Everything below uses profile and Socket without a check of its own, so it must stay behind
  // this return; when the opening part cannot be filled, levels and gold keep their old texts.
  if (!fillOpening(Match::League)) return;
  writeText(OwnPlayerLevel, std::to_string(profile->level));
  writeText(RivalPlayerLevel, std::to_string(Socket->rival().level));
  writeText(RtlText_CoinNumber, std::to_string(profile->Gold));
}

void UI_Header_MultiplayerExtended::update() {
  // A tick without a face leaves the minutes and seconds as drawn.
  if (const auto face = clock.tick(engine(), TimeMask)) {
    showClockFace(*face, Min, Sec, TimeMask);
    applyCutoffs(engine(), *face);
  }
}

void UI_Header_MultiplayerExtended::SetOwnRow(const RowMarks& marks) {
  addMarkRow(engine(), IndicatorElement, OwnList, marks);
}

void UI_Header_MultiplayerExtended::SetRivalRow(const RowMarks& marks) {
  addMarkRow(engine(), IndicatorElement, RivalList, marks);
}

void UI_Header_MultiplayerExtended::SetOwnMatrixRows() {
  // The call can come by action name, so a link not yet held is looked up here; if there is still
  // none, the list keeps its rows.
  if (!Socket) Socket = findMatchLink(engine());
  if (Socket) rebuildMarkRows(engine(), IndicatorElement, OwnList, Socket->ownRows());
}

void UI_Header_MultiplayerExtended::setRivalMatrixRows() {
  if (!Socket) Socket = findMatchLink(engine());
  if (Socket) rebuildMarkRows(engine(), IndicatorElement, RivalList, Socket->rivalRows());
}

void UI_Header_MultiplayerExtended::fields(Fields& f) {
  f("OwnPlayerName", OwnPlayerName);
  f("OwnPlayerLevel", OwnPlayerLevel);
  f("OwnPlayerAvatar", OwnPlayerAvatar);
  f("RivalPlayerName", RivalPlayerName);
  f("RivalPlayerLevel", RivalPlayerLevel);
  f("RtlText_CoinNumber", RtlText_CoinNumber);
  f("RivalPlayerAvatar", RivalPlayerAvatar);
  rowAndClockFields(f, IndicatorElement, OwnList, RivalList, clock, TimeMask, Min, Sec);
}

void UI_Header_MultiplayerExtended::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("setinfo", &UI_Header_MultiplayerExtended::setinfo);
  a("SetOwnMatrixRows", &UI_Header_MultiplayerExtended::SetOwnMatrixRows);
  a("setRivalMatrixRows", &UI_Header_MultiplayerExtended::setRivalMatrixRows);
}

}  // namespace wordgame::matchscreens
