/*
 * Checks the reading of answer lists: text is split into lines, blank ones are dropped, and each
 * word must have five letters from the given keyboard alphabet and appear once. parseAnswerList
 * does this for file text and checkAnswerWords for ready-made word lists; both return a result
 * whose error names the fault. The alphabet comes from the keyboard layout, so its own size and
 * uniqueness are tested here as well.
 */
#include "game/board/answer_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/board/keyboard_layout.h"

namespace wordgame {
namespace {

TEST(AnswerList, AcceptsWordsWithLineEndsOfEitherKindAndBlankLines) {
  auto list = parseAnswerList("ستاره\r\nپرنده\n\nباران", persianKeyboardLetters());
  ASSERT_TRUE(list.ok()) << list.error().message;
  EXPECT_EQ(list.value(), (std::vector<std::string>{"ستاره", "پرنده", "باران"}));
}

TEST(AnswerList, RefusesDamagedListsNamingTheLineAndTheFault) {
  struct Case {
    std::string text;
    std::string expected;  // a part of the error message
  };
  // Letters are checked before length: the word with a byte-order mark and the one with a trailing
  // space have six characters each, yet the stray character is reported. A repeated word is
  // reported at its second place, and blank lines alone count as an empty list.
  const Case cases[] = {
      {"ستاره\nمدرسي\n", "line 2: \"مدرسي\": U+064A (Arabic yeh"},
      {"كبوتر\n", "U+0643 (Arabic kaf"},
      {"ستا\u200Cره\n", "U+200C (zero-width non-joiner)"},
      {"\xEF\xBB\xBFستاره\n", "line 1: \"\xEF\xBB\xBFستاره\": U+FEFF (byte-order mark)"},
      {"ستار\n", "line 1: \"ستار\" has 4 letters, not 5"},
      {"ستارهه\n", "has 6 letters"},
      {"stone\n", "U+0073"},
      {"ستاره \n", "U+0020"},
      {"ستاره\nپرنده\nستاره\n", "line 3: \"ستاره\" is listed twice"},
      {"\xD8\n", "line 1: malformed UTF-8"},
      {"\n\r\n", "holds no word"},
      {"", "holds no word"},
  };
  for (const Case& c : cases) {
    auto list = parseAnswerList(c.text, persianKeyboardLetters());
    ASSERT_FALSE(list.ok()) << c.text;
    EXPECT_NE(list.error().message.find(c.expected), std::string::npos) << list.error().message;
  }
}

TEST(AnswerList, SceneListsAreCheckedByTheSameRules) {
  EXPECT_TRUE(checkAnswerWords({"ستاره", "پرنده"}, persianKeyboardLetters()).ok());
  EXPECT_FALSE(checkAnswerWords({"ستاره", "ستاره"}, persianKeyboardLetters()).ok());
  EXPECT_FALSE(checkAnswerWords({}, persianKeyboardLetters()).ok());
}

TEST(AnswerList, KeyboardHoldsTheThirtyTwoLettersOnce) {
  auto letters = persianKeyboardLetters();
  EXPECT_EQ(letters.size(), 32u);
  // Sorting puts equal letters side by side, where adjacent_find can see them.
  std::sort(letters.begin(), letters.end());
  EXPECT_EQ(std::adjacent_find(letters.begin(), letters.end()), letters.end());
  EXPECT_GE(persianKeyboardRows().size(), 3u);
}

TEST(AnswerList, TheTutorialsListIsValid) {
  // Binary mode hands the parser the file's bytes unchanged, line ends included.
  std::ifstream file(std::string(WORDGAME_ASSETS_DIR) + "/words/tutorial_answers.txt", std::ios::binary);
  ASSERT_TRUE(file) << "tutorial_answers.txt missing";
  std::stringstream text;
  text << file.rdbuf();
  auto list = parseAnswerList(text.str(), persianKeyboardLetters());
  ASSERT_TRUE(list.ok()) << list.error().message;
  EXPECT_GE(list.value().size(), 150u);
}

}  // namespace
}  // namespace wordgame
