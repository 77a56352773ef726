// The bot's next guess: a word that agrees with every mark the bot has seen so far, picked at
// random among those, which plays like a careful human.
#pragma once

#include <string>

#include "core/random.h"
#include "game/match.h"
#include "words/dictionary.h"

namespace wordgame::server {

std::string ChooseBotGuess(const Seat& bot, const Dictionary& dictionary, Random& random);

}  // namespace wordgame::server
