/*
 * Turns raw word lists into the words a guess may be and the list of answers. Load cuts a
 * dictionary file down to bare words, FromWords passes them and the answers through Add, and Add
 * keeps just those that normalise to five Persian letters.
 */
#include "words/dictionary.h"

#include <fstream>

#include "common/utf8.h"
#include "words/curated_answers.h"

namespace wordgame::server {

void Dictionary::Add(const std::string& word) {
  auto letters = FiveLetterWord(word);
  if (!letters) return;
  std::string normalised = utf8::encode(*letters);
  // The set refuses a repeat, so the list holds a word once, at its first position.
  if (guesses_.insert(normalised).second) guess_list_.push_back(normalised);
}

Dictionary Dictionary::FromWords(const std::vector<std::string>& guesses, const std::vector<std::string>& answers) {
  Dictionary dict;
  for (const auto& word : guesses) dict.Add(word);
  for (const auto& word : answers) {
    auto letters = FiveLetterWord(word);
    if (!letters) continue;
    dict.answers_.push_back(utf8::encode(*letters));
    dict.Add(word);
  }
  return dict;
}

Dictionary Dictionary::Load(const std::string& dic_path) { return Load(dic_path, CuratedAnswers()); }

Dictionary Dictionary::Load(const std::string& dic_path, const std::vector<std::string>& answers) {
  std::vector<std::string> words;
  std::ifstream in(dic_path);
  std::string line;
  bool first = true;
  while (in && std::getline(in, line)) {
    if (first) {  // the entry count
      first = false;
      continue;
    }
    auto slash = line.find('/');
    // Without a slash, find gives npos and substr keeps the whole line.
    std::string word = line.substr(0, slash);
    while (!word.empty() && (word.back() == '\r' || word.back() == ' ' || word.back() == '\t')) word.pop_back();
    words.push_back(std::move(word));
  }
  Dictionary dict = FromWords(words, answers.empty() ? CuratedAnswers() : answers);
  // If the file gave no words, the guesses come from the answers alone and cannot outnumber them,
  // so the flag stays false.
  dict.from_system_list_ = dict.guess_list_.size() > dict.answers_.size();
  return dict;
}

}  // namespace wordgame::server
