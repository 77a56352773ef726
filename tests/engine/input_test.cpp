// The input model: hit-testing pointer releases, taps, polling, text into the focused field.
#include "engine_fixture.h"
#include "engine/ui.h"

namespace wordgame::testing {
namespace {

class InputTest : public EngineTest {
 protected:
  // A full-canvas background with an Image, and a 100x100 button centred at (360, 640).
  InputTest() {
    background = engine.createObject("Background");
    background->rect() = RectLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    background->add<Image>();
    button = engine.createObject("Button", background);
    button->add<Image>();
    button->add<Button>().addListener([this] { ++clicks; });
  }
  void release(float x, float y) {
    engine.input().pointerRelease({x, y});
    frames(1);
  }

  ObjectRef background;
  ObjectRef button;
  int clicks = 0;
};

TEST_F(InputTest, ReleaseClicksTheTopmostButtonUnderThePointer) {
  release(360, 640);
  EXPECT_EQ(clicks, 1);
  release(300, 600);  // just outside (the button spans 310..410 x 590..690)
  EXPECT_EQ(clicks, 1);
  release(311, 591);
  EXPECT_EQ(clicks, 2);

  // A later sibling drawn on top with a raycast Image blocks the button.
  ObjectRef cover = engine.createObject("Cover", background);
  cover->rect() = RectLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  auto& image = cover->add<Image>();
  release(360, 640);
  EXPECT_EQ(clicks, 2);
  image.raycastTarget = false;  // a decoration lets the pointer through
  release(360, 640);
  EXPECT_EQ(clicks, 3);
  cover->setActive(false);

  // A child of the button (its label) is hit and passes the click up to the button.
  ObjectRef label = engine.createObject("Label", button);
  label->rect() = RectLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  label->add<Image>();
  release(360, 640);
  EXPECT_EQ(clicks, 4);

  // Not interactable, or hidden: no click.
  button->get<Button>()->interactable = false;
  release(360, 640);
  button->get<Button>()->interactable = true;
  button->setActive(false);
  release(360, 640);
  EXPECT_EQ(clicks, 4);
}

TEST_F(InputTest, AClosingPanelNeitherTakesNorBlocksThePointer) {
  // A full-screen panel with its own button, drawn over the background's button.
  ObjectRef panel = engine.createObject("Panel", background);
  panel->rect() = RectLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  panel->add<Image>();
  auto& animator = panel->add<Animator>();
  int panelClicks = 0;
  ObjectRef close = engine.createObject("Close", panel);
  close->add<Image>();
  close->add<Button>().addListener([&] { ++panelClicks; });

  animator.set("Open", true);
  animator.set("Exit", false);
  release(360, 640);
  EXPECT_EQ(panelClicks, 1);
  EXPECT_EQ(clicks, 0) << "an open panel covers what is under it";

  // Closing: the panel stays active until its tween ends, but is fading out.
  animator.set("Open", false);
  animator.set("Exit", true);
  release(360, 640);
  EXPECT_EQ(panelClicks, 1) << "a second tap on a closing panel does nothing";
  EXPECT_EQ(clicks, 1) << "the button under a closing panel takes the tap";
}

TEST_F(InputTest, ScaleAndNestedLayoutAreHitTestedInCanvasCoordinates) {
  button->scale = {2, 2};  // 200x200 around the pivot at (360, 640)
  release(265, 545);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(worldRect(*button), (Rect{260, 540, 200, 200}));
  // Anchored to the top-left corner of its parent, pivot top-left, moved by (10, 20).
  ObjectRef corner = engine.createObject("Corner", background);
  corner->rect() = RectLayout{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}};
  EXPECT_EQ(worldRect(*corner), (Rect{10, 20, 50, 30}));
  ObjectRef child = engine.createObject("Child", corner);
  child->rect() = RectLayout{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}};  // bottom-right inside
  EXPECT_EQ(worldRect(*child), (Rect{50, 40, 10, 10}));
}

TEST_F(InputTest, TapClicksAButtonDirectlyAndReportsWhatCannotBeTapped) {
  engine.input().tap(button);
  engine.input().tap(background);  // no Button: a log line, no click
  frames(1);
  EXPECT_EQ(clicks, 1);
  bool logged = false;
  for (const auto& line : log.takeLines()) {
    if (line == "tap: object \"Background\" has no live Button") logged = true;
  }
  EXPECT_TRUE(logged);
  EXPECT_FALSE(engine.input().click(*background).ok());
}

class Poller : public Component {
 public:
  int backs = 0;
  std::string typed;
  std::vector<KeyPress> keys;
  std::optional<Vec2> release;
  void update() override {
    Input& in = engine().input();
    if (in.backPressed()) ++backs;
    typed += in.textEntered();
    keys.insert(keys.end(), in.keysPressed().begin(), in.keysPressed().end());
    if (in.pointerReleased()) release = in.pointerReleased();
  }
};

TEST_F(InputTest, EventsAreThisFrameStateOnly) {
  auto& poller = engine.createObject("Poller")->add<Poller>();
  frames(1);
  engine.input().back();
  engine.input().text("سلام");
  engine.input().keyPress(Key::Enter);
  engine.input().keyPress(U'ب');
  engine.input().pointerRelease({5, 6});
  frames(1);
  frames(1);  // the next frame sees nothing new
  EXPECT_EQ(poller.backs, 1);
  EXPECT_EQ(poller.typed, "سلام");
  EXPECT_EQ(poller.keys, (std::vector<KeyPress>{{Key::Enter, 0}, {Key::Character, U'ب'}}));
  EXPECT_EQ(poller.release, (Vec2{5, 6}));
}

TEST_F(InputTest, TextGoesToTheFocusedFieldWithinItsLimit) {
  ObjectRef fieldObject = engine.createObject("Field", background);
  fieldObject->rect() = RectLayout{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 50}};
  auto& field = fieldObject->add<InputField>();
  field.characterLimit = 3;
  std::vector<std::string> changes;
  std::string submitted;
  field.addValueChangedListener([&](const std::string& v) { changes.push_back(v); });
  field.addEndEditListener([&](const std::string& v) { submitted = v; });

  engine.input().text("no focus");
  frames(1);
  EXPECT_EQ(field.text, "");

  release(10, 10);  // focus by pointer
  EXPECT_EQ(engine.input().focused().get(), &field);
  engine.input().text("سل");
  engine.input().text("ام!");
  frames(1);
  EXPECT_EQ(field.text, "سلا");  // three characters, not bytes
  engine.input().keyPress(Key::Backspace);
  engine.input().keyPress(Key::Enter);
  frames(1);
  EXPECT_EQ(field.text, "سل");
  EXPECT_EQ(submitted, "سل");
  EXPECT_EQ(changes, (Hooks{"سل", "سلا", "سل"}));

  release(360, 640);  // a click elsewhere clears the focus
  EXPECT_FALSE(engine.input().focused());
}

}  // namespace
}  // namespace wordgame::testing
