/*
 * Puts a catalogue picture on the avatar's Image and switches the frames around it. The win and
 * lose calls go through SetAvatar first and then set the frames, so the frame changes even when no
 * picture could be set. SetBag touches frames only.
 */
#include "game/common/avatar.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/common/avatar_catalogue.h"
#include "game/common/panel.h"
#include "game/common/member_actions.h"

namespace wordgame {

void Avatar::fields(Fields& f) {
  f("ImageAvatar", ImageAvatar);
  f("ImageFrame1st", ImageFrame1st);
  // The registered name differs from the member's, so renaming one does not rename the other.
  f("ImageFrame2st", ImageFrame2nd);
  f("ImageFrame3st", ImageFrame3rd);
  f("ImageFrameWin", ImageFrameWin);
  f("ImageFrameLose", ImageFrameLose);
  f("ImageFrameGeneral", ImageFrameGeneral);
}

void Avatar::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("SetAvatar", &Avatar::SetAvatar);
  a("setwin", &Avatar::setwin);
  a("setLose", &Avatar::setLose);
  a("SetBag", &Avatar::SetBag);
}

void Avatar::SetAvatar(int index) {
  Image* picture = ImageAvatar ? ImageAvatar->get<Image>() : nullptr;
  const Handle<AvatarCatalogue> catalogue = findAvatarCatalogue(engine());
  if (picture == nullptr || !catalogue) return;
  const SpriteRef* entry = catalogue->picture(index);
  if (entry == nullptr) {
    engine().log().line("Avatar: number " + std::to_string(index) + " is outside the catalogue");
    // Position 0 stands in for a number outside the catalogue; if that is null too, the current
    // sprite stays.
    entry = catalogue->picture(0);
    if (entry == nullptr) return;
  }
  picture->sprite = *entry;
}

void Avatar::setwin(int index) {
  SetAvatar(index);
  setShown(ImageFrameLose, false);
  setShown(ImageFrameWin, true);
  setShown(ImageFrameGeneral, false);
}

void Avatar::setLose(int index) {
  SetAvatar(index);
  setShown(ImageFrameLose, true);
  setShown(ImageFrameWin, false);
  setShown(ImageFrameGeneral, false);
}

void Avatar::SetBag(int Rank) {
  const ObjectRef frames[] = {ImageFrame1st, ImageFrame2nd, ImageFrame3rd};
  if (Rank >= 1 && Rank <= 3) {
    // Ranks start at 1 and the array at 0, so rank 2 picks frames[1], ImageFrame2nd.
    setShown(frames[Rank - 1], true);
    setShown(ImageFrameGeneral, false);
    return;
  }
  for (const ObjectRef& frame : frames) setShown(frame, false);
  setShown(ImageFrameGeneral, true);
}

}  // namespace wordgame
