#pragma once
// MatchScreen: what the board asks of the match screen it plays on (the busy overlay, the
// not-sent notice, the hint panels, the back action). The match screen's controller implements
// it; the board reaches it with findMatchScreen, so the board does not depend on the screens
// (they set the board's flags, the other way round).
#include <string_view>

#include "engine/handle.h"

namespace wordgame {

class Engine;

// What the player asked for that could not be sent.
enum class NotSent { Guess, Hint };

class MatchScreen {
 public:
  virtual ~MatchScreen() = default;

  // The screen's object is live in the scene.
  virtual bool onScreen() const = 0;
  // The busy overlay; never shown over a result panel.
  virtual void showLoading(bool shown) = 0;
  // The notice that a guess or a hint request could not be sent (the link is closed).
  virtual void OpenUI_NotSent(NotSent what) = 0;
  // Opens the hint panel, or the one that says the gold does not reach, and returns it.
  virtual ObjectRef openHintPanel(bool affordable) = 0;
  // The screen's back action.
  virtual void BackBtn() = 0;
};

// The screen's controller object in scene `sceneName`: "Canvas_Multiplayer" in "Multiplayer",
// "Canvas_Singleplayer" in "Singleplayer"; null in any other scene.
const char* matchScreenObjectName(std::string_view sceneName);
// The MatchScreen of scene `sceneName`; empty in another scene or when it is missing.
Handle<MatchScreen> findMatchScreen(Engine& engine, std::string_view sceneName);

}  // namespace wordgame
