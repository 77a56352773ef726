#pragma once
// The scene "Tutorial" in a window, built as the app builds it (every component registered,
// manual clock), with helpers that play it through the engine's input: tapping keys by path.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "frontend/sdl/sdl_frontend.h"
#include "game/board/game_handler.h"
#include "game/board/keyboard_key.h"
#include "game/tutorial/tutorials_handler.h"
#include "game/common/utf8_letters.h"
#include "support/manual_app_context.h"

namespace wordgame::sdl::test {

class TutorialSession {
 public:
  static constexpr const char* kCanvas = "Canvas_Tutorial";

  // `prefsDir` is emptied first and removed at the end.
  static Result<std::unique_ptr<TutorialSession>> open(const std::filesystem::path& prefsDir,
                                                       SdlFrontendOptions options) {
    std::unique_ptr<TutorialSession> s(new TutorialSession());
    s->prefsDir_ = prefsDir;
    auto created = wordgame::testing::manualAppContext("Tutorial", prefsDir, 11);
    if (!created.ok()) return created.error();
    s->context_ = std::move(created.value());
    if (auto loaded = s->context_->loadFirstScene(); !loaded.ok()) return loaded.error();
    auto window = SdlFrontend::create(s->context_->engine(), options);
    if (!window.ok()) return window.error();
    s->window_ = std::move(window.value());
    return s;
  }
  ~TutorialSession() {
    window_.reset();
    context_.reset();
    std::filesystem::remove_all(prefsDir_);
  }

  Engine& engine() { return context_->engine(); }
  SdlFrontend& window() { return *window_; }
  Object* at(const std::string& path) { return engine().findPath(path, IncludeInactive::Yes).get(); }
  bool live(const std::string& path) { return at(path) && at(path)->activeInHierarchy(); }
  // Moves the manual clock in frames of 20 ms, drawing each.
  void step(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.02) {
      context_->manualClock()->advance(0.02);
      window_->drawFrame();
    }
  }
  bool tap(const std::string& path) {
    if (!at(path)) return false;
    engine().input().tap(at(path)->ref());
    step(0.02);
    return true;
  }
  GameHandler& board() { return *at("GameHandler")->get<GameHandler>(); }
  std::string keyPath(const std::string& letter) {
    for (KeyboardKey* key : board().keys()) {
      if (key->KeyLetter == letter) return key->object().path();
    }
    return "";
  }
  void type(const std::vector<std::string>& letters) {
    for (const std::string& letter : letters) tap(keyPath(letter));
  }
  void guess(const std::vector<std::string>& letters) {
    type(letters);
    tap(std::string(kCanvas) + "/Keyboard/Controls/Submit");
  }
  // Closes instruction panel NN ("01") if it is open, and lets its exit finish.
  void closeInstruction(const std::string& number) {
    const std::string panel = std::string(kCanvas) + "/UI_Tutorials/UI_Tutorials" + number;
    if (!live(panel)) return;
    tap(panel + "/Card/OkButton");
    step(1.2);
  }
  std::vector<std::string> answer() {
    auto letters = splitLetters(at(kCanvas)->get<TutorialsHandler>()->ActiveWord);
    return letters.ok() ? letters.value() : std::vector<std::string>{};
  }
  // Letters on the keyboard that the answer lacks.
  std::vector<std::string> absentLetters() {
    const auto a = answer();
    std::vector<std::string> absent;
    for (KeyboardKey* key : board().keys()) {
      if (std::find(a.begin(), a.end(), key->KeyLetter) == a.end()) absent.push_back(key->KeyLetter);
    }
    return absent;
  }
  // Three guesses made from the answer so the rows hold all three marks: its first two letters
  // swapped (Included), its first letter in place (Correct), letters it lacks (Wrong). The
  // second and third instructions open after the first and third guesses; the second is closed.
  bool playThreeRows() {
    const auto a = answer();
    const auto w = absentLetters();
    if (a.size() != 5 || w.size() < 5) return false;
    step(1.2);
    closeInstruction("01");
    guess({a[1], a[0], w[0], w[1], w[2]});
    step(0.5);
    closeInstruction("02");
    guess({a[0], w[3], w[4], w[0], w[1]});
    guess({w[2], a[0], a[2], w[3], a[4]});
    step(1.0);
    return true;
  }

 private:
  TutorialSession() = default;
  std::filesystem::path prefsDir_;
  std::unique_ptr<app::AppContext> context_;
  std::unique_ptr<SdlFrontend> window_;
};

}  // namespace wordgame::sdl::test
