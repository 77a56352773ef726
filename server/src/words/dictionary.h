// The words a guess may be: the system's Persian word list filtered to five letters, plus the
// curated answers; the curated list alone when the system list is missing.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "words/persian_text.h"

namespace wordgame::server {

class Dictionary {
 public:
  // Reads a hunspell .dic file (first line a count, then one word per line with optional /flags).
  static Dictionary Load(const std::string& dic_path);
  // The same with a chosen answer list in place of the curated one (tests pin the answer).
  static Dictionary Load(const std::string& dic_path, const std::vector<std::string>& answers);
  static Dictionary FromWords(const std::vector<std::string>& guesses, const std::vector<std::string>& answers);

  bool Accepts(const std::string& normalised_word) const { return guesses_.count(normalised_word) > 0; }
  const std::vector<std::string>& Answers() const { return answers_; }
  const std::vector<std::string>& Guesses() const { return guess_list_; }
  bool from_system_list() const { return from_system_list_; }

 private:
  void Add(const std::string& word);
  std::unordered_set<std::string> guesses_;
  std::vector<std::string> guess_list_;
  std::vector<std::string> answers_;
  bool from_system_list_ = false;
};

}  // namespace wordgame::server
