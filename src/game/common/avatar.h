#pragma once
// Avatar: one player picture, an avatar of the catalogue with one of its frames around it (the
// rank 1-3 frames of the leaderboards, a win frame, a lose frame or the general frame). The
// catalogue (AvatarCatalogue) is looked up afresh at every call.
#include "engine/component.h"
#include "engine/handle.h"

namespace wordgame {

class Avatar : public Component {
 public:
  ObjectRef ImageAvatar;  // carries the Image that shows the picture
  ObjectRef ImageFrame1st;
  ObjectRef ImageFrame2nd;
  ObjectRef ImageFrame3rd;
  ObjectRef ImageFrameWin;
  ObjectRef ImageFrameLose;
  ObjectRef ImageFrameGeneral;

  void fields(Fields& f) override;
  void actions(Actions& a) override;

  // Shows the picture of catalogue position `index`; the frames stay. A number outside the
  // catalogue shows the first picture (logged) rather than a stale one.
  void SetAvatar(int index);
  void setwin(int index);
  void setLose(int index);
  // 1, 2, 3: that rank's frame, general frame hidden; anything else: only the general frame.
  void SetBag(int Rank);
};

}  // namespace wordgame
