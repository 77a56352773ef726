/*
 * Picks the bot's word by filtering the dictionary against the rows it has already played; the
 * first guess is simply random. An empty text comes back when the dictionary has no answers.
 */
#include "game/bot_player.h"

#include "common/utf8.h"
#include "words/evaluation.h"

namespace wordgame::server {

std::string ChooseBotGuess(const Seat& bot, const Dictionary& dictionary, Random& random) {
  const auto& answers = dictionary.Answers();
  if (answers.empty()) return {};
  const auto& words = dictionary.Guesses();
  if (bot.rows.empty()) return words.empty() ? answers[random.Below(answers.size())] : words[random.Below(words.size())];
  std::vector<std::pair<Letters, std::vector<int>>> seen;
  for (const auto& row : bot.rows) {
    auto letters = utf8::decode(row.word);
    if (letters) seen.emplace_back(*letters, row.marks);
  }
  auto agrees = [&](const std::string& word) {
    auto candidate = utf8::decode(word);
    if (!candidate) return false;
    // Treats the candidate as the solution: each earlier guess, evaluated against it, must give
    // exactly the marks that were seen.
    for (const auto& [guess, marks] : seen)
      if (Evaluate(guess, *candidate) != marks) return false;
    return true;
  };
  // The whole word list, not only the answers: a person does not know which words can be answers.
  for (const auto* list : {&dictionary.Guesses(), &answers}) {
    std::vector<const std::string*> fits;
    for (const auto& word : *list)
      if (agrees(word)) fits.push_back(&word);
    if (!fits.empty()) return *fits[random.Below(fits.size())];
  }
  // Reached when no word in either list fits the marks; any answer will do, so the bot still has a
  // guess.
  return answers[random.Below(answers.size())];
}

}  // namespace wordgame::server
