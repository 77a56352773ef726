#pragma once
// The system's own numbers and names that more than one folder uses: the solo league, the frame
// rate the screens ask for, and the five scene names (as the scene files and the control
// protocol name them).
#include <string_view>

namespace wordgame {

class Engine;

// The league index of the solo match; 0-2 are the league matches.
inline constexpr int kSoloLeague = 3;

// The frame rate every screen asks the engine for.
inline constexpr int kTargetFrameRate = 300;

namespace scenes {
inline constexpr char kLoading[] = "Loading";
inline constexpr char kTutorial[] = "Tutorial";
inline constexpr char kMainMenu[] = "MainMenu";
inline constexpr char kMultiplayer[] = "Multiplayer";
inline constexpr char kSingleplayer[] = "Singleplayer";
}  // namespace scenes

// The active scene is `name`.
bool inScene(const Engine& engine, std::string_view name);

}  // namespace wordgame
