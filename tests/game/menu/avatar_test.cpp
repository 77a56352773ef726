// Avatar: the picture by catalogue position and the frames.
#include <gtest/gtest.h>

#include <functional>

#include "game/common/avatar.h"
#include "menu_rig.h"

namespace wordgame::testing {
namespace {

class AvatarTest : public MenuTest {
 public:
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_TRUE(rig.engine.loadSceneNow("Leagues").ok());
    rig.step(0.0);
  }
  Avatar& view() { return *rig.engine.findPath("View")->get<Avatar>(); }
  // Names the frames that are switched on, in the order of this list and not in the order of the
  // calls. The lookup has to include inactive objects, or a hidden frame would not be found and
  // the dereference would fail.
  std::string frames() {
    std::string shown;
    for (const char* name : {"ImageFrame1st", "ImageFrame2st", "ImageFrame3st", "ImageFrameWin", "ImageFrameLose",
                             "ImageFrameGeneral"}) {
      if (rig.engine.findPath(std::string("View/") + name, IncludeInactive::Yes)->activeSelf()) {
        if (!shown.empty()) shown += " ";
        shown += name;
      }
    }
    return shown;
  }
  std::string picture() { return rig.engine.findPath("View/Picture")->get<Image>()->sprite.name; }
};

TEST_F(AvatarTest, FramesFollowRankWinAndLose) {
  struct Case {
    const char* name;
    std::function<void(Avatar&)> calls;
    const char* frames;
  };
  // SetBag adds the frame for ranks 1 to 3 without clearing an earlier one, so 1 then 3 shows two;
  // 4 and 0 give the general frame. setwin and setLose replace each other's frame.
  const Case cases[] = {
      {"rank 1 on a fresh view", [](Avatar& a) { a.SetBag(1); }, "ImageFrame1st"},
      {"rank 4", [](Avatar& a) { a.SetBag(4); }, "ImageFrameGeneral"},
      {"rank 1 then 3 keeps both rank frames", [](Avatar& a) { a.SetBag(1); a.SetBag(3); }, "ImageFrame1st ImageFrame3st"},
      {"rank 2 then 0", [](Avatar& a) { a.SetBag(2); a.SetBag(0); }, "ImageFrameGeneral"},
      {"win then lose", [](Avatar& a) { a.setwin(1); a.setLose(2); }, "ImageFrameLose"},
      {"lose then win", [](Avatar& a) { a.setLose(1); a.setwin(2); }, "ImageFrameWin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads the scene again for each case, because frames add up on a view that was used before.
    ASSERT_TRUE(rig.engine.loadSceneNow("Leagues").ok());
    c.calls(view());
    EXPECT_EQ(frames(), c.frames);
  }
  // The last case ended with setwin(2), so the argument of setwin is the catalogue position of the
  // picture, not a flag.
  EXPECT_EQ(picture(), "a2");
}

TEST_F(AvatarTest, ThePictureIsTheCataloguePositionsAndTheFramesStay) {
  view().SetBag(2);
  view().SetAvatar(1);
  EXPECT_EQ(picture(), "a1");
  // SetAvatar changes the picture and leaves the rank frame from SetBag(2) alone.
  EXPECT_EQ(frames(), "ImageFrame2st");
  view().SetAvatar(40);  // outside the catalogue: the first picture, not the last one shown
  EXPECT_EQ(picture(), "a0");
}

}  // namespace
}  // namespace wordgame::testing
