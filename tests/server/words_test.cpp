#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/server.h"
#include "common/utf8.h"
#include "words/dictionary.h"
#include "words/evaluation.h"

namespace wordgame::server {
namespace {

Letters L(const std::string& text) { return *utf8::decode(text); }

struct EvaluationCase {
  const char* guess;
  const char* answer;
  std::vector<int> marks;
};

TEST(Evaluation, TwoPassWithLetterCounts) {
  const EvaluationCase cases[] = {
      {"crane", "crane", {2, 2, 2, 2, 2}},
      {"abcde", "fghij", {0, 0, 0, 0, 0}},
      {"abcde", "eabcd", {1, 1, 1, 1, 1}},
      // The in-place e uses one copy; only one more e of the guess can be Included.
      {"eerie", "there", {1, 0, 1, 0, 2}},
      // Two a's in the answer: both guessed a's are Included; b's beyond the answer's one are Wrong.
      {"aabbb", "ccaab", {1, 1, 0, 0, 2}},
      // A letter guessed twice where the answer has it once, and the in-place copy comes second.
      {"lolly", "world", {0, 2, 0, 2, 0}},
      {"ستاره", "پرنده", {0, 0, 0, 1, 2}},
      {"پرنده", "پرنده", {2, 2, 2, 2, 2}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Evaluate(L(c.guess), L(c.answer)), c.marks) << c.guess << " against " << c.answer;
}

TEST(PersianText, FiveLetterWordsAreNormalisedOrRefused) {
  // Arabic yeh (U+064A) and kaf (U+0643) fold to the Persian letters.
  EXPECT_EQ(utf8::encode(*FiveLetterWord("\u0634\u064A\u0631\u064A\u0646")), "شیرین");
  EXPECT_EQ(utf8::encode(*FiveLetterWord("\u0643\u0628\u0648\u062A\u0631")), "کبوتر");
  for (const char* bad : {"ستار", "ستارهه", "hello", "", "\xff\xfe\xfd\xfc\xfb", "\xd8", "ستا1ه"})
    EXPECT_FALSE(FiveLetterWord(bad).has_value()) << bad;
}

TEST(Dictionary, ReadsHunspellListWithFlagsAndArabicForms) {
  auto path = std::filesystem::temp_directory_path() / "wordgame-dictionary-test.dic";
  {
    std::ofstream out(path);
    out << "4\nستاره/12\n\u0643\u0628\u0648\u062A\u0631\nآب\nپنجره\r\n";
  }
  auto dict = Dictionary::Load(path.string(), {"پرنده"});
  std::filesystem::remove(path);
  EXPECT_TRUE(dict.Accepts("ستاره"));
  EXPECT_TRUE(dict.Accepts("کبوتر"));
  EXPECT_TRUE(dict.Accepts("پنجره"));
  EXPECT_TRUE(dict.Accepts("پرنده")) << "answers are always valid guesses";
  EXPECT_FALSE(dict.Accepts("آب"));
  EXPECT_EQ(dict.Answers(), std::vector<std::string>{"پرنده"});
}

TEST(Dictionary, MissingListFallsBackToCuratedAnswers) {
  auto dict = Dictionary::Load("/nonexistent/words.dic");
  EXPECT_FALSE(dict.from_system_list());
  EXPECT_GE(dict.Answers().size(), 150u);
  for (const auto& word : dict.Answers()) {
    ASSERT_TRUE(FiveLetterWord(word).has_value()) << word;
    EXPECT_EQ(word.find("\u064A"), std::string::npos) << "Arabic yeh in " << word;
    EXPECT_EQ(word.find("\u0643"), std::string::npos) << "Arabic kaf in " << word;
    EXPECT_TRUE(dict.Accepts(word));
  }
}

TEST(Dictionary, SystemListWhereInstalled) {
  if (!std::filesystem::exists(kSystemDictionary)) GTEST_SKIP() << "myspell-fa not installed";
  auto dict = Dictionary::Load(kSystemDictionary);
  EXPECT_TRUE(dict.from_system_list());
  EXPECT_GT(dict.Guesses().size(), 10000u);
  EXPECT_TRUE(dict.Accepts("ستاره"));
  EXPECT_FALSE(dict.Accepts("ننننن"));
}

}  // namespace
}  // namespace wordgame::server
