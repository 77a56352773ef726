#pragma once
// A headless engine with a match scene loaded ("Multiplayer" or "Singleplayer"), a manual clock
// that also drives the wall clock, the profile on a persistent "Gamemanager" and a recording
// match link on a persistent "socket" whose state the test sets.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/test_engine.h"
#include "engine/ui.h"
#include "app/game_components.h"
#include "game/backend/record_holders.h"
#include "game/backend/user_info.h"
#include "game/board/game_handler.h"
#include "game/board/keyboard_key.h"
#include "game/common/match_link.h"
#include "game/common/preference_keys.h"
#include "game/matchscreens/canvas_multiplayer.h"
#include "game/matchscreens/ui_header_multiplayer.h"
#include "support/recording_match_link.h"

namespace wordgame::testing {

class MatchFixture : public ::testing::Test {
 protected:
  TestEngine rig;
  Engine& engine = rig.engine;
  userInfo* profile = nullptr;
  RecordingMatchLink* link = nullptr;
  std::string canvasName;

  void SetUp() override {
    app::registerGameComponents(engine.registry());
    // The wall clock starts at a fixed instant so match times are easy to state.
    rig.wall.set(std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000)));
    ObjectRef manager = engine.createObject("Gamemanager");
    profile = &manager->add<userInfo>();
    // The profile takes its name from the stored preference when it starts.
    rig.prefs.setString(prefkeys::kDisplayName, "من");
    profile->Displayname = "من";
    profile->level = 4;
    profile->Gold = 500;
    profile->LeaguesTime = {180, 240, 300, 120};
    profile->LeaguesWinnerGold = {50, 100, 200, 20};
    profile->HintCost = {{10, 20, 30}, {100, 100, 100}, {40, 50, 60}, {5, 6, 7}};
    profile->formulaX = 100;
    profile->formulaY = 500;
    engine.dontDestroyOnLoad(manager);
    ObjectRef socket = engine.createObject("socket");
    link = &socket->add<RecordingMatchLink>();
    engine.dontDestroyOnLoad(socket);
  }

  std::chrono::system_clock::time_point now() { return rig.wall.now(); }

  // A catalogue of four avatars ("avatar_00" to "avatar_03") on "Gamemanager".
  void useAvatarCatalogue() {
    auto& catalogue = engine.find("Gamemanager")->add<AvatarsStatus>();
    for (int i = 0; i < 4; ++i) catalogue.avatars.push_back(AvatarsInfo{i, SpriteRef{"avatar_0" + std::to_string(i)}});
  }
  // The picture an avatar view shows.
  std::string pictureOf(const std::string& path) { return at(path + "/Picture")->get<Image>()->sprite.name; }

  // Loads the scene and runs its first frames (start hooks run in the frame after loading).
  void load(const std::string& scene) {
    canvasName = scene == "Multiplayer" ? "Canvas_Multiplayer" : "Canvas_Singleplayer";
    auto loaded = engine.loadSceneNow(scene);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    engine.frame();
    engine.frame();
  }

  void step(double seconds, double frame = 0.02) {
    for (double t = 0; t < seconds - 1e-9; t += frame) {
      rig.clock.advance(frame);
      engine.frame();
    }
  }

  Object* at(const std::string& path) {
    ObjectRef ref = engine.findPath(path.rfind("GameHandler", 0) == 0 ? path : canvasName + "/" + path,
                                    IncludeInactive::Yes);
    EXPECT_TRUE(ref) << "no object " << path;
    return ref.get();
  }
  bool exists(const std::string& path) {
    return static_cast<bool>(engine.findPath(canvasName + "/" + path, IncludeInactive::Yes));
  }
  bool live(const std::string& path) { return at(path) && at(path)->activeInHierarchy(); }
  std::string textOf(const std::string& path) {
    auto* t = at(path) ? at(path)->get<Text>() : nullptr;
    return t ? t->text : "<no text>";
  }

  matchscreens::Canvas_MultiPlayer& screen() { return *at("")->get<matchscreens::Canvas_MultiPlayer>(); }
  GameHandler& board() { return *engine.findPath("GameHandler")->get<GameHandler>(); }
  KeyboardKey* key(const std::string& letter) {
    for (KeyboardKey* k : board().keys()) {
      if (k->KeyLetter == letter) return k;
    }
    ADD_FAILURE() << "no key " << letter;
    return nullptr;
  }
  void typeLetters(const std::vector<std::string>& letters) {
    for (const auto& letter : letters) {
      engine.input().tap(key(letter)->object().ref());
      engine.frame();
    }
  }
  void tap(const std::string& path) {
    engine.input().tap(at(path)->ref());
    engine.frame();
  }
  std::vector<std::string> panelStack() {
    std::vector<std::string> names;
    for (const auto& p : screen().panelStack().entries()) names.push_back(p ? p->name() : "<gone>");
    return names;
  }
  std::vector<std::string> logLines;
  bool logHas(const std::string& part) {
    for (auto& line : rig.log.takeLines()) logLines.push_back(std::move(line));
    for (const auto& line : logLines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace wordgame::testing
