/*
 * Builds the content of a hint from the answer and the seat's rows, preferring what the player has
 * not yet found out. Each kind gathers its candidates first and then draws among them with the
 * given random source, so the same state can give different hints. Neither match nor seat is
 * changed. NoteHint reads the same array back for hard mode.
 */
#include "game/hints.h"

#include <algorithm>

#include "common/utf8.h"

namespace wordgame::server {

namespace {
// As many as the hint's panel and the tutorial's hint name: three.
constexpr std::size_t kWrongLetters = 3;
constexpr std::size_t kIncludedLetters = 2;

bool Contains(const Letters& letters, char32_t c) {
  return std::find(letters.begin(), letters.end(), c) != letters.end();
}

Letters GuessedLetters(const Seat& seat) {
  Letters seen;
  for (const auto& row : seat.rows) {
    auto letters = utf8::decode(row.word);
    if (!letters) continue;
    for (char32_t c : *letters)
      if (!Contains(seen, c)) seen.push_back(c);
  }
  return seen;
}

// Takes up to `count` random entries of `pool` in a random order.
Letters Pick(Letters pool, std::size_t count, Random& random) {
  // The pool is the function's own copy, so drawn entries can be erased to prevent repeats. A pool
  // smaller than `count` gives fewer entries.
  Letters picked;
  while (!pool.empty() && picked.size() < count) {
    std::size_t i = random.Below(pool.size());
    picked.push_back(pool[i]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return picked;
}
}  // namespace

nlohmann::json MakeHint(HintKind kind, const Match& match, const Seat& seat, Random& random) {
  nlohmann::json hint = nlohmann::json::array({static_cast<int>(kind)});
  Letters guessed = GuessedLetters(seat);
  if (kind == kHintWrong) {
    // Letters already tried are left out, so late in a match the hint may hold fewer than three
    // letters, or none.
    Letters pool;
    for (char32_t c : PersianAlphabet())
      if (!Contains(match.answer, c) && !Contains(guessed, c)) pool.push_back(c);
    for (char32_t c : Pick(pool, kWrongLetters, random)) hint.push_back(utf8::encode(c));
    return hint;
  }
  if (kind == kHintIncluded) {
    Letters fresh, all;
    for (char32_t c : match.answer) {
      if (!Contains(all, c)) all.push_back(c);
      if (!Contains(guessed, c) && !Contains(fresh, c)) fresh.push_back(c);
    }
    // When every letter of the answer has been guessed, the draw falls back to all of them, each
    // listed once.
    for (char32_t c : Pick(fresh.empty() ? all : fresh, kIncludedLetters, random)) hint.push_back(utf8::encode(c));
    return hint;
  }
  std::vector<std::size_t> unknown;
  for (std::size_t place = 0; place < match.answer.size(); ++place) {
    bool known = std::any_of(seat.rows.begin(), seat.rows.end(), [&](const Row& row) {
      return place < row.marks.size() && row.marks[place] == 2;
    });
    if (!known) unknown.push_back(place);
  }
  // With each place already known, any place may be told again. The answer must not be empty.
  std::size_t place = unknown.empty() ? random.Below(match.answer.size()) : unknown[random.Below(unknown.size())];
  hint.push_back(utf8::encode(match.answer[place]));
  // Counted from zero, as CheckHardMode uses it to index the guess.
  hint.push_back(static_cast<int>(place));
  return hint;
}

}  // namespace wordgame::server
