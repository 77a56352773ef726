/*
 * Lets a test play the tutorial as a player would and read back what is on screen. loadTutorial
 * fixes the answer through the scripted random source and has to run before any helper that looks
 * up scene objects. The typing and tapping helpers send input and run a frame for each tap without
 * moving the clock, so timed events advance only through step().
 */
#pragma once
// A headless engine with the scene "Tutorial" loaded, a manual clock, memory preferences, a
// recording audio sink and a random source whose first draws the test chooses.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "app/game_components.h"
#include "game/board/game_handler.h"
#include "game/board/keyboard_key.h"
#include "game/tutorial/tutorials_handler.h"
#include "game/board/ui_keyboard.h"
#include "game/board/word_element.h"
#include "game/common/utf8_letters.h"

namespace wordgame::testing {

// Returns the scripted values first, then draws from a seeded generator.
class ScriptedRandom final : public Random {
 public:
  // Handed out in order and without a check against min and max; whichever caller draws next takes
  // the front value, so push one just before the draw it is meant for.
  std::deque<int> next;
  int range(int min, int max) override {
    if (!next.empty()) {
      const int v = next.front();
      next.pop_front();
      return v;
    }
    return seeded_.range(min, max);
  }
  double unit() override { return seeded_.unit(); }

 private:
  SeededRandom seeded_{7};
};

class TutorialFixture : public ::testing::Test {
 protected:
  static constexpr const char* kCanvas = "Canvas_Tutorial";

  ManualClock clock;
  ManualWallClock wallClock;
  MemoryPreferences prefs;
  ScriptedRandom random;
  Log log{LogOptions{.toStderr = false}};
  RecordingAudioSink audio;
  // Declared last, so it is destroyed before the clock, log and other services it was built with.
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    engine = std::make_unique<Engine>(EngineServices{clock, wallClock, prefs, random, log, audio});
    app::registerGameComponents(engine->registry());
  }

  // Loads the tutorial with the answer list entry `answerIndex` drawn, runs its first frame.
  void loadTutorial(int answerIndex = 1) {
    // The answer is drawn in the first frame, not during the load, so a test that loads the scene
    // itself can still replace the words in between.
    random.next.push_back(answerIndex);
    auto loaded = engine->loadSceneNow("Tutorial");
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    engine->frame();
  }

  void step(double seconds, double frame = 0.02) {
    // The small tolerance keeps rounding in the sum from adding a frame. A span that is no
    // multiple of the frame is rounded up: 0.05 s at 0.02 gives three frames.
    for (double t = 0; t < seconds - 1e-9; t += frame) {
      clock.advance(frame);
      engine->frame();
    }
  }

  Object* at(const std::string& path) {
    // Hidden objects are found too, so closed panels can be checked. A missing one fails the test
    // and live() then reports false, but the helpers that dereference the result need a path that
    // exists.
    ObjectRef ref = engine->findPath(path, IncludeInactive::Yes);
    EXPECT_TRUE(ref) << "no object " << path;
    return ref.get();
  }
  bool live(const std::string& path) { return at(path) && at(path)->activeInHierarchy(); }

  TutorialsHandler& tutorial() { return *at(kCanvas)->get<TutorialsHandler>(); }
  GameHandler& board() { return *at("GameHandler")->get<GameHandler>(); }
  WordElement& row(int i) {
    return *at(std::string(kCanvas) + "/Board/WordList/Content/Row" + std::to_string(i))->get<WordElement>();
  }
  WordFrame& cell(int rowIndex, int c) { return *row(rowIndex).WordFrames[static_cast<std::size_t>(c)]; }
  std::string cellLook(int rowIndex, int c) {
    const Object* look = cell(rowIndex, c).visibleLook();
    return look ? look->name() : "Free";
  }
  KeyboardKey* key(const std::string& letter) {
    // Matches KeyLetter, not keyWordstr, so a key is still found after a test has changed the text
    // it types.
    for (KeyboardKey* k : board().keys()) {
      if (k->KeyLetter == letter) return k;
    }
    ADD_FAILURE() << "no key " << letter;
    return nullptr;
  }
  std::string keyLook(const std::string& letter) {
    KeyboardKey* k = key(letter);
    for (const ObjectRef& look : {k->Button_General, k->Button_Correct, k->Button_Included, k->Button_Wrong}) {
      if (look && look->activeSelf()) return look->name();
    }
    return "none";
  }

  // Taps the on-screen keys of `word`, one frame per letter.
  static std::vector<std::string> lettersOf(const std::string& word) {
    // Text that cannot be split fails the test and gives no letters, so typeWord then taps
    // nothing.
    auto split = splitLetters(word);
    EXPECT_TRUE(split.ok());
    return split.ok() ? split.value() : std::vector<std::string>{};
  }
  void typeWord(const std::string& word) {
    for (const std::string& letter : lettersOf(word)) {
      engine->input().tap(key(letter)->object().ref());
      engine->frame();
    }
  }
  void tap(const std::string& path) {
    engine->input().tap(at(path)->ref());
    engine->frame();
  }
  void submit() { tap(std::string(kCanvas) + "/Keyboard/Controls/Submit"); }
  void guess(const std::string& word) {
    typeWord(word);
    submit();
  }
  // Closes the top panel through its button and lets the closing tween run.
  void closePanel(const std::string& path) {
    tap(path + "/Card/OkButton");
    step(1.1);
  }
  int plays(const std::string& clip) {
    // Counts from the start of the test, so expected numbers add up over successive steps.
    int n = 0;
    for (const auto& p : audio.played()) n += p.clip == clip ? 1 : 0;
    return n;
  }
};

}  // namespace wordgame::testing
