/*
 * Judges a guess against what earlier rows and bought hints revealed, and reports the first demand
 * it breaks. CheckHardMode gathers fixed places and minimum letter counts afresh from the rows and
 * clues on each call, so nothing is kept between guesses. The clues must have been filled by
 * NoteHint beforehand, as Resume does from the stored hints. HardModeRefusal turns a breach into
 * the message for the player.
 */
#include "game/hard_mode.h"

#include <algorithm>
#include <map>

#include "common/utf8.h"
#include "game/hints.h"
#include "words/evaluation.h"

namespace wordgame::server {

std::optional<HardModeBreach> CheckHardMode(const std::vector<Row>& rows, const HintClues& clues,
                                            const Letters& guess) {
  std::map<std::size_t, char32_t> places;
  Letters order;                      // letters that must appear, in the order they were revealed
  std::map<char32_t, int> at_least;   // and how many times
  auto require = [&](char32_t letter, int copies) {
    if (!at_least.contains(letter)) order.push_back(letter);
    // The largest count from one source holds, not the sum: two rows that each show one copy
    // demand one, a single row showing two demands two.
    at_least[letter] = std::max(at_least[letter], copies);
  };
  for (const auto& row : rows) {
    if (row.after_loss) continue;
    auto letters = utf8::decode(row.word);
    if (!letters || letters->size() != row.marks.size()) continue;
    std::map<char32_t, int> proved;  // copies this row shows the answer holds
    for (std::size_t i = 0; i < letters->size(); ++i) {
      if (row.marks[i] == kCorrect) places[i] = (*letters)[i];
      // A letter marked once Correct and once Included in the same row proves two copies; a
      // further copy marked otherwise adds nothing.
      if (row.marks[i] == kCorrect || row.marks[i] == kIncluded) ++proved[(*letters)[i]];
    }
    // Walks the word rather than the map to keep the order of revealing; a repeated letter only
    // asks for the same count again.
    for (char32_t letter : *letters)
      if (proved.contains(letter)) require(letter, proved[letter]);
  }
  for (const auto& [place, letter] : clues.placed) {
    places[place] = letter;
    require(letter, 1);
  }
  for (char32_t letter : clues.included) require(letter, 1);

  // A guess too short to reach the place breaks the rule as well.
  for (const auto& [place, letter] : places)
    if (place >= guess.size() || guess[place] != letter) return HardModeBreach{letter, place};
  for (char32_t letter : order)
    if (std::count(guess.begin(), guess.end(), letter) < at_least[letter]) return HardModeBreach{letter, std::nullopt};
  return std::nullopt;
}

void NoteHint(HintClues& clues, const nlohmann::json& hint) {
  // Also turns away the discarded value that a failed parse without exceptions gives, so
  // unreadable stored text adds no clue.
  if (!hint.is_array() || hint.empty() || !hint[0].is_number_integer()) return;
  auto letter_at = [&](std::size_t i) -> std::optional<char32_t> {
    if (i >= hint.size() || !hint[i].is_string()) return std::nullopt;
    auto letters = utf8::decode(hint[i].get<std::string>());
    if (!letters || letters->size() != 1) return std::nullopt;
    return letters->front();
  };
  const int kind = hint[0].get<int>();
  // A wrong-letters hint matches neither branch, as it puts no demand on later guesses.
  if (kind == kHintIncluded) {
    for (std::size_t i = 1; i < hint.size(); ++i)
      if (auto letter = letter_at(i)) clues.included.push_back(*letter);
  } else if (kind == kHintCorrect && hint.size() == 3 && hint[2].is_number_integer() && hint[2].get<int>() >= 0) {
    // The place was checked to be non-negative above, so reading it as an unsigned index cannot
    // turn it into a huge one.
    if (auto letter = letter_at(1)) clues.placed.emplace_back(hint[2].get<std::size_t>(), *letter);
  }
}

nlohmann::ordered_json HardModeRefusal(const HardModeBreach& breach) {
  nlohmann::ordered_json body = {{"entity", "match"}, {"type", "hard_mode"}, {"letter", utf8::encode(breach.letter)}};
  if (breach.place) body["place"] = *breach.place;
  return body;
}

}  // namespace wordgame::server
