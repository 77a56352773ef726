// UI element components: what the front end and game code read from them.
#include "engine_fixture.h"
#include "engine/tree_snapshot.h"
#include "engine/ui.h"
#include "linker.h"

namespace wordgame::testing {
namespace {

// Exercises the UI components directly on objects built in code, without scene files: scrolling,
// sliders, animator flags, audio, button clicks and the JSON snapshot. Tests change a component
// through its methods and then read back its fields, the recorded audio calls or the log. Actions
// are looked up by component and method name, so the button tests also cover how a failed lookup
// is reported.
class UiTest : public EngineTest {};

TEST_F(UiTest, ScrollViewContentSizeAndNormalizedPositionWithOneAtTheTop) {
  ObjectRef view = engine.createObject("View");
  view->rect() = RectLayout{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 400}};
  ObjectRef content = engine.createObject("Content", view);
  // The horizontal anchors run from 0 to 1, so the width follows the 300 of the view and the zero
  // in the size adds nothing.
  content->rect() = RectLayout{{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 100}};  // top-stretched
  for (int i = 0; i < 10; ++i) {
    ObjectRef row = engine.createObject("Row" + std::to_string(i), content);
    row->rect() = RectLayout{{0, 0}, {1, 0}, {0, 0}, {0, 100.0f * i}, {0, 100}};
  }
  auto& scroll = view->add<ScrollView>();
  scroll.content = content;
  // The height comes from the rows, not from the content's own 100: the last row starts at 900 and
  // is 100 high, which gives 1000.
  EXPECT_EQ(scroll.contentSize(), (Vec2{300, 1000}));
  EXPECT_EQ(scroll.viewportSize(), (Vec2{300, 400}));

  // The scroll range is 1000 - 400 = 600 and y grows downwards, so a position n puts the content
  // at -(1 - n) * 600. For example, 0.5 gives -300.
  scroll.setVerticalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(content->rect().position.y, 0);
  scroll.setVerticalNormalizedPosition(0);  // the bottom: moved up by 600
  EXPECT_FLOAT_EQ(content->rect().position.y, -600);
  scroll.setVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->rect().position.y, -300);
  // Out-of-range values are clamped, so 7 reads back as 1.
  scroll.setVerticalNormalizedPosition(7);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
  // Hidden rows do not count.
  for (int i = 5; i < 10; ++i) content->child("Row" + std::to_string(i))->setActive(false);
  // Row4 is now the last visible one and ends at 400 + 100.
  EXPECT_EQ(scroll.contentSize(), (Vec2{300, 500}));
}

TEST_F(UiTest, SliderClampsAndNotifiesImageFillClamps) {
  ObjectRef o = engine.createObject("Bar");
  auto& slider = o->add<Slider>();
  slider.maxValue = 10;
  std::vector<float> seen;
  slider.addListener([&](float v) { seen.push_back(v); });
  slider.setValue(4);
  slider.setValue(4);  // unchanged: no call
  // Clamped to maxValue before listeners are told, so they receive 10 and not 42.
  slider.setValue(42);
  EXPECT_EQ(seen, (std::vector<float>{4, 10}));
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
  auto& image = o->add<Image>();
  image.setFillAmount(1.5f);
  EXPECT_FLOAT_EQ(image.fillAmount, 1);
  image.setFillAmount(-1);
  EXPECT_FLOAT_EQ(image.fillAmount, 0);
}

TEST_F(UiTest, AnimatorFlagsAndStateRestart) {
  auto& animator = engine.createObject("Panel")->add<Animator>();
  EXPECT_FALSE(animator.get("Open"));
  animator.set("Open", true);
  animator.play("Shake");
  // Playing the state that is already current restarts it, which is why the count is 2 although
  // the state name did not change.
  animator.play("Shake");
  EXPECT_TRUE(animator.get("Open"));
  EXPECT_EQ(animator.state(), "Shake");
  EXPECT_EQ(animator.restartCount(), 2);
  const Json fields = inspectFields(animator);
  // Flags and restarts are readable by name through inspectFields, next to the getters.
  EXPECT_EQ(fields["flags"]["Open"], true);
  EXPECT_EQ(fields["restarts"], 2);
}

TEST_F(UiTest, AudioSourcePlaysOnAwakeRespectsMuteAndStopsWhenHidden) {
  ObjectRef o = engine.createObject("Sound");
  // Hidden first so that the clip and playOnAwake are in place before the object becomes active.
  // Adding the component to an active object would leave no time to set them.
  o->setActive(false);
  auto& source = o->add<AudioSource>();
  source.clip = SoundRef{"click"};
  source.playOnAwake = true;
  o->setActive(true);
  ASSERT_EQ(audio.played().size(), 1u);
  EXPECT_EQ(audio.played()[0].clip, "click");
  EXPECT_EQ(audio.played()[0].source, &source);
  source.playOneShot(SoundRef{"ding"}, 0.5f);
  source.mute = true;
  // A muted source sends nothing to the audio backend, so the count stays at two.
  source.playOneShot(SoundRef{"silent"});
  ASSERT_EQ(audio.played().size(), 2u);
  EXPECT_TRUE(audio.played()[1].oneShot);
  EXPECT_FLOAT_EQ(audio.played()[1].volume, 0.5f);
  o->setActive(false);
  // Hiding stops the source exactly once, even though it is muted.
  EXPECT_EQ(audio.stopped(), (std::vector<const AudioSource*>{&source}));
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(UiTest, ButtonRunsBindingsThenListenersAndActionsAreCallableByName) {
  engine.registry().add<Linker>("Linker");
  ObjectRef panel = engine.createObject("Panel");
  auto& animator = panel->add<Animator>();
  auto& button = engine.createObject("Button")->add<Button>();
  std::vector<std::string> order;
  button.onClick.push_back({panel, "Animator", "SetTrue", ActionArg("Open")});
  button.onClick.push_back({panel, "Animator", "NoSuchMethod", {}});  // logged, the rest runs
  // Records the flag as it is when the listener runs, so "after binding" proves that SetTrue had
  // already been carried out.
  button.addListener([&] { order.push_back(animator.get("Open") ? "after binding" : "before"); });
  // True means the click was accepted; the binding that fails does not change that.
  EXPECT_TRUE(button.click());
  EXPECT_EQ(order, (Hooks{"after binding"}));
  bool logged = false;
  for (const auto& line : log.takeLines()) {
    logged |= line == "button \"Button\": object \"Panel\": no action \"NoSuchMethod\" on Animator";
  }
  EXPECT_TRUE(logged);

  EXPECT_TRUE(invokeAction(*panel, "Animator", "Play", ActionArg("Shake")).ok());
  EXPECT_EQ(animator.state(), "Shake");
  // With an empty component name the action is looked for on the object itself, and Panel's
  // Animator provides it.
  EXPECT_TRUE(invokeAction(*panel, "", "SetFalse", ActionArg("Open")).ok());
  EXPECT_FALSE(animator.get("Open"));
  EXPECT_EQ(invokeAction(*panel, "Text", "Play").error().message,
            "object \"Panel\" has no component Text");
  // A binding without a target gives an error result instead of a crash.
  EXPECT_FALSE(invokeAction(ActionBinding{}).ok());

  button.object().setActive(false);
  // A hidden button refuses the click and returns false.
  EXPECT_FALSE(button.click());
}

TEST_F(UiTest, SnapshotShowsTreeOrderFlagsAndDeclaredFields) {
  ObjectRef root = engine.createObject("Root");
  ObjectRef a = engine.createObject("A", root);
  ObjectRef b = engine.createObject("B", root);
  auto& text = b->add<Text>();
  text.text = "سلام";
  text.rtl = true;
  engine.registry().add<Linker>("Linker");
  auto& linker = a->add<Linker>();
  linker.Target = b;
  ObjectRef hidden = engine.createObject("Hidden", root);
  hidden->setActive(false);
  // Moves B in front of A, so the order below is B, A, Hidden and differs from the order of
  // creation.
  b->setSiblingIndex(0);

  const Json live = snapshot(*root);
  // The default scope leaves out inactive objects, so Hidden is not counted.
  ASSERT_EQ(live["children"].size(), 2u);
  EXPECT_EQ(live["children"][0]["name"], "B");
  EXPECT_EQ(live["children"][0]["path"], "Root/B");
  const Json& textNode = live["children"][0]["components"][0];
  EXPECT_EQ(textNode["type"], "Text");
  EXPECT_EQ(textNode["enabled"], true);
  EXPECT_EQ(textNode["fields"]["text"], "سلام");
  EXPECT_EQ(textNode["fields"]["rtl"], true);
  // References are written as the target's path, and empty ones as JSON null, so a reader can tell
  // unset from missing.
  EXPECT_EQ(live["children"][1]["components"][0]["fields"]["Target"], "Root/B");
  EXPECT_TRUE(live["children"][1]["components"][0]["fields"]["Other"].is_null());

  const Json all = snapshot(*root, SnapshotScope::All);
  ASSERT_EQ(all["children"].size(), 3u);
  EXPECT_EQ(all["children"][2]["active"], false);
  EXPECT_EQ(all["children"][2]["activeInHierarchy"], false);
  EXPECT_EQ(snapshotAll(engine)["roots"][0]["name"], "Root");
  // Floats read as written, not as their binary expansion.
  text.fontSize = 0.1f;
  // Widening 0.1f to double and printing it would give 0.10000000149011612.
  EXPECT_EQ(inspectFields(text)["fontSize"].dump(), "0.1");
  // Non-ASCII text stays as written in the JSON text.
  EXPECT_NE(live.dump().find("سلام"), std::string::npos);
}

}  // namespace
}  // namespace wordgame::testing
