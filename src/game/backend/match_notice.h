#pragma once
// The notice of a finished match, the same on the main menu and on the match screens.
#include "engine/handle.h"

namespace wordgame {

class Engine;

// Asks for the profile again (gold, level and counts have changed) and, for an outcome of 2 (won),
// 1 (lost) or 0 (draw), shows exactly that one of the three marks; any other value leaves the marks
// as they were. Showing the notice panel itself is the caller's.
void prepareMatchNotice(Engine& engine, int outcome, const ObjectRef& win, const ObjectRef& loss,
                        const ObjectRef& draw);

}  // namespace wordgame
