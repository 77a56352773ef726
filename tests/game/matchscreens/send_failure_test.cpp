// A guess or hint request that cannot be sent, the busy overlay's watchdog, and the overlay never
// standing over a result panel.
#include "engine/geometry.h"
#include "engine/input.h"
#include "match_fixture.h"

namespace wordgame::testing {
namespace {

class SendFailureTest : public MatchFixture {
 public:
  void press(const std::string& path) { tap(path); }

 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    link->start = now();
  }
  bool played(const SoundRef& clip) {
    for (const auto& p : rig.audio.played()) {
      if (p.clip == clip.name) return true;
    }
    return false;
  }
  // A tap at the centre of `path` reaches it (or a part of it), not something drawn over it.
  bool reachable(const std::string& path) {
    Object* target = at(path);
    const Rect r = worldRect(*target);
    for (Object* hit = Input::hitTest(engine, Vec2{r.x + r.w / 2, r.y + r.h / 2}); hit; hit = hit->parent()) {
      if (hit == target) return true;
    }
    return false;
  }
};

struct Request {
  const char* what;
  void (*ask)(SendFailureTest&);
  const char* line;        // the notice's line that must show
  const char* otherLine;   // and the one that must not
  const char* command;     // what the link records once it is open
};

const Request kRequests[] = {
    {"guess", [](SendFailureTest& t) { t.press("Keyboard/Controls/Submit"); }, "UI_NotSent/NotSentGuess",
     "UI_NotSent/NotSentHint", "submit سلامت"},
    {"hint",
     [](SendFailureTest& t) {
       t.press("HintBar/Button_Ability_WrongWords");
       t.press("UI_Panel_ability/Card/OkButton");
     },
     "UI_NotSent/NotSentHint", "UI_NotSent/NotSentGuess", "hint 0"},
};

TEST_F(SendFailureTest, ARequestThatCannotLeaveIsToldAndCanBeSentAgain) {
  for (const Request& request : kRequests) {
    for (const char* scene : {"Multiplayer", "Singleplayer"}) {
      SCOPED_TRACE(std::string(request.what) + " in " + scene);
      link->sent.clear();
      link->open = false;
      load(scene);
      step(1.1);  // the entry cover goes
      rig.audio.clear();
      typeLetters({"س", "ل", "ا", "م", "ت"});
      request.ask(*this);
      EXPECT_FALSE(live("UI_Loading"));
      EXPECT_TRUE(live("UI_NotSent"));
      EXPECT_TRUE(live(request.line));
      EXPECT_FALSE(live(request.otherLine));
      EXPECT_TRUE(link->sent.empty());
      EXPECT_FALSE(played(board().SubmitClip));
      EXPECT_EQ(board().Words, "سلامت");  // the typed row stays
      EXPECT_TRUE(logHas("was not sent"));
      step(0.4);
      // The keyboard takes taps again at once.
      EXPECT_TRUE(reachable("Keyboard/Controls/Submit"));
      step(5.0);
      EXPECT_FALSE(live("UI_NotSent"));
      // The link is back: the same request goes out, under the busy overlay.
      link->open = true;
      request.ask(*this);
      EXPECT_EQ(link->sent, std::vector<std::string>{request.command});
      EXPECT_TRUE(live("UI_Loading"));
    }
  }
}

TEST_F(SendFailureTest, TheBusyOverlayOpensTheNoConnectionPanelAfterThirtySeconds) {
  for (const char* scene : {"Multiplayer", "Singleplayer"}) {
    SCOPED_TRACE(scene);
    load(scene);
    screen().showLoading(true);
    engine.frame();
    step(29.8);
    EXPECT_TRUE(live("UI_Loading"));
    EXPECT_FALSE(live("UI_Panel_NoConnection"));
    step(0.4);
    EXPECT_FALSE(live("UI_Loading"));
    EXPECT_TRUE(live("UI_Panel_NoConnection"));
  }
}

TEST_F(SendFailureTest, NoBusyOverlayOverAResultPanel) {
  using Open = void (matchscreens::Canvas_MultiPlayer::*)();
  const std::pair<const char*, Open> results[] = {
      {"UI_ResultWin", &matchscreens::Canvas_MultiPlayer::OpenUI_ResultWin},
      {"UI_ResultLose", &matchscreens::Canvas_MultiPlayer::OpenUI_ResultLose},
      {"UI_ResultDraw", &matchscreens::Canvas_MultiPlayer::OpenUI_ResultDraw},
      {"UI_ResultNoMoreTries", &matchscreens::Canvas_MultiPlayer::OpenUI_ResultNoMoreTries},
      {"UI_ResultFindWord", &matchscreens::Canvas_MultiPlayer::OpenUI_ResultFindWord},
  };
  for (const auto& [panel, open] : results) {
    SCOPED_TRACE(panel);
    load("Multiplayer");
    step(1.1);
    screen().showLoading(true);
    (screen().*open)();
    EXPECT_FALSE(live("UI_Loading"));
    step(0.5);
    // A late answer's handler asks for the overlay again: it stays away.
    screen().showLoading(true);
    EXPECT_FALSE(live("UI_Loading"));
    EXPECT_TRUE(reachable(std::string(panel) + "/Card/MenuButton"));
  }
}

}  // namespace
}  // namespace wordgame::testing
