#pragma once
// The parts both match headers share: the running clock and the two lists of compact mark rows.
#include <optional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/ui.h"
#include "game/common/row_marks.h"
#include "game/common/server_time.h"
#include "game/matchscreens/match_clock.h"

namespace wordgame {
class Avatar;
class Engine;
class Fields;
class userInfo;
}

namespace wordgame::matchscreens {

// The clock of one header: the match's start and end on the server's clock and its duration.
struct HeaderClock {
  ServerTime MatchStart{};
  ServerTime matchEnd{};
  bool flag = false;      // runs once the header has been filled; never set back
  bool stopped = false;   // an outcome is shown: the face stays as it is until the next start
  int matchDur = 0;       // seconds
  double endtimespan = 0; // seconds left as last computed; negative once the time is up

  // Starts a match of `seconds` from `start`.
  void startAt(ServerTime start, int seconds);
  // Recomputes the remaining time; the face to show, or nullopt when the clock is stopped or
  // the time is up. A running clock asks the engine for a frame when the face (its seconds or
  // a pixel column of `bar`) next changes, so a window at rest wakes only for those.
  std::optional<ClockFace> tick(Engine& engine, const Handle<Image>& bar);
  // Stops the clock where it stands (the match's outcome is shown).
  void stop() { stopped = true; }
};

// Writes the minutes, the seconds and the bar; a text is only rewritten when it changes, so a
// frame where only the seconds move redraws only them.
void showClockFace(const ClockFace& face, const Handle<Text>& Min, const Handle<Text>& Sec,
                   const Handle<Image>& TimeMask);

// Stops the clock of every match header in the active scene: an outcome has opened.
void stopMatchClocks(Engine& engine);

// Sets the board's cut-offs ("GameHandler") that the face calls for; both stay set.
void applyCutoffs(Engine& engine, const ClockFace& face);

// The number of rows under `list` that are not being destroyed.
int rowCount(const ObjectRef& list);
// Adds a copy of `rowTemplate` as the last child of `list`, showing the five codes.
void addMarkRow(Engine& engine, const ObjectRef& rowTemplate, const ObjectRef& list, const RowMarks& marks);
// Removes every row under `list` and adds one per entry of `rows`, oldest first.
void rebuildMarkRows(Engine& engine, const ObjectRef& rowTemplate, const ObjectRef& list,
                     const std::vector<RowMarks>& rows);

// Declares the fields both headers share, in their declaration order: the row template, the
// two lists, then the clock (flag, TimeMask, matchDur, endtimespan, Min, Sec).
void rowAndClockFields(Fields& f, ObjectRef& IndicatorElement, ObjectRef& OwnList, ObjectRef& RivalList,
                       HeaderClock& clock, Handle<Image>& TimeMask, Handle<Text>& Min, Handle<Text>& Sec);

// The profile on "Gamemanager", or null.
Handle<userInfo> findProfile(Engine& engine);

// Writes `value` into a text element the panel may lack.
void writeText(const Handle<Text>& text, std::string value);

// Shows avatar `index` on an avatar view, with the winner's or the loser's frame or as it is
// framed; a panel without the view shows nothing.
enum class AvatarFrame { Unchanged, Winner, Loser };
void showAvatar(const Handle<Avatar>& view, int index, AvatarFrame frame = AvatarFrame::Unchanged);

}  // namespace wordgame::matchscreens
