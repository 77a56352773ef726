#pragma once
// The two things every panel of the statistics, the daily word and hard mode needs from the
// screen it is on: to open on that screen's panel stack (the main menu's, or a match screen's),
// and to ask the game server through the one REST client on "Gamemanager".
#include <functional>
#include <string>
#include <string_view>

#include "engine/handle.h"
#include "platform/http_client.h"

namespace wordgame {
class Engine;
}

namespace wordgame::stats {

// Pushes `panel` on the stack of the screen in view and shows it opening. False (nothing done)
// when the screen has no stack or the menu is in a transition.
bool openOnScreenStack(Engine& engine, const ObjectRef& panel);

// Hides the loading overlay of the screen in view, if it shows one.
void hideScreenLoading(Engine& engine);

// Sends a request through NetHandler; false (logged) when there is none. `done` runs on the main
// thread; it must check that whoever it calls still exists.
bool serverRequest(Engine& engine, HttpMethod method, std::string_view path, std::string body,
                   std::function<void(const HttpResponse&)> done);

}  // namespace wordgame::stats
