// The hint buttons, their prices and panels, the requests and the three hint looks on the board
// and the keys; submitting a row to the link.
#include "game/tutorial/tutorials_handler.h"
#include "game/board/word_element.h"
#include "game/common/utf8_letters.h"
#include "match_fixture.h"

namespace wordgame::testing {
namespace {

// Tests drive the loaded screen by object paths or call the board directly, then compare panels,
// key looks, gold and the commands recorded in link->sent.
class HintsTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    link->start = now();
  }
  // The index must name an existing row, because the component pointer is dereferenced at once.
  WordElement& row(int i) {
    return *at("Board/WordList/Content/Row" + std::to_string(i))->get<WordElement>();
  }
  Text* hintLetter(int rowIndex, int cell) {
    return row(rowIndex).WordFrames[static_cast<std::size_t>(cell)]->RtlText_WordCorrectHint.get();
  }
  // Returns the name of the first active look, testing General first. A key that gained a mark but
  // kept General switched on would therefore still report General, so expecting "Correct" also
  // proves that General was turned off.
  std::string keyLook(const std::string& letter) {
    KeyboardKey* k = key(letter);
    for (const ObjectRef& look : {k->Button_General, k->Button_Correct, k->Button_Included, k->Button_Wrong}) {
      if (look && look->activeSelf()) return look->name();
    }
    return "none";
  }
  // Both halves must hold: the button is gone and its inactive picture stands in its place.
  bool used(const std::string& hint) {
    return !live("HintBar/Button_Ability_" + hint) && live("HintBar/Image_Notactive_" + hint);
  }
};

// These three prices are the amounts subtracted from the balance of 500 in the gold checks further
// down.
TEST_F(HintsTest, PricesOfTheLeagueAreOnTheButtons) {
  load("Multiplayer");
  EXPECT_EQ(textOf("HintBar/Button_Ability_WrongWords/WrongHintPrice"), "10");
  EXPECT_EQ(textOf("HintBar/Button_Ability_IncludedWords/InCludedHintPrice"), "20");
  EXPECT_EQ(textOf("HintBar/Button_Ability_CorrectWords/CorrectHintPrice"), "30");
}

// The comparison is strict: a balance of 100 against a price of 100 gets the no-coin panel, while
// 101 gets the confirmation.
TEST_F(HintsTest, GoldMustExceedThePrice) {
  link->league = 1;  // every hint costs 100
  for (const int gold : {100, 101}) {
    SCOPED_TRACE(gold);
    profile->Gold = gold;
    load("Multiplayer");
    tap("HintBar/Button_Ability_IncludedWords");
    if (gold == 100) {
      EXPECT_EQ(panelStack(), std::vector<std::string>{"UI_Panel_abilityNoCoin"});
    } else {
      EXPECT_EQ(panelStack(), std::vector<std::string>{"UI_Panel_ability"});
      EXPECT_EQ(textOf("UI_Panel_ability/Card/RtlTextPriceNumber_Need"), "100");
      EXPECT_EQ(textOf("UI_Panel_ability/Card/RtlTextPriceNumber_Have"), "101");
      EXPECT_TRUE(live("UI_Panel_ability/Card/IncludedWords"));
      EXPECT_FALSE(live("UI_Panel_ability/Card/WrongWords"));
    }
    // Opening either panel sends nothing; the request waits for the confirmation.
    EXPECT_TRUE(link->sent.empty());
  }
}

TEST_F(HintsTest, NoPanelWhileWaitingOrInTheLastSeconds) {
  load("Multiplayer");
  board().WaitingMode = true;
  tap("HintBar/Button_Ability_CorrectWords");
  // Cleared so that the next tap is refused by HintTimeEnd alone.
  board().WaitingMode = false;
  board().HintTimeEnd = true;
  tap("HintBar/Button_Ability_CorrectWords");
  // Called past the button, so the request method itself must refuse as well.
  board().Ability_CorrectWordsReq();
  EXPECT_TRUE(panelStack().empty());
  EXPECT_TRUE(link->sent.empty());
}

TEST_F(HintsTest, ConfirmingSendsTheRequestUnderTheBusyOverlayAndClosesThePanel) {
  load("Multiplayer");
  tap("HintBar/Button_Ability_WrongWords");
  tap("UI_Panel_ability/Card/OkButton");
  EXPECT_EQ(link->sent, std::vector<std::string>{"hint 0"});
  EXPECT_TRUE(live("UI_Loading"));
  step(0.4);
  EXPECT_TRUE(panelStack().empty());
  EXPECT_FALSE(used("WrongWords"));  // used up only when the answer is shown
}

TEST_F(HintsTest, CorrectLetterEmptiesTheRowAndMarksItFromTheActiveRowDown) {
  load("Multiplayer");
  board().SetWordsStatus({0, 0, 0, 0, 0});  // one row evaluated already
  typeLetters({"س", "ل", "م"});
  // No request was sent here, so the overlay is raised by hand to let the check below see the
  // answer take it down.
  screen().showLoading(true);
  // The position counts from zero, so 2 is the third cell.
  board().Ability_CorrectWords("ت", 2);
  EXPECT_EQ(board().Words, "");
  EXPECT_EQ(row(1).ActiveIndex, 0);
  EXPECT_FALSE(hintLetter(0, 2)->object().activeSelf());  // an evaluated row keeps its cells
  // Row 0 is already evaluated, which leaves rows 1 to 9 to carry the letter.
  for (int r = 1; r < 10; ++r) {
    EXPECT_TRUE(hintLetter(r, 2)->object().activeSelf()) << r;
    EXPECT_EQ(hintLetter(r, 2)->text, "ت");
  }
  EXPECT_EQ(keyLook("ت"), "Correct");
  EXPECT_TRUE(used("CorrectWords"));
  EXPECT_FALSE(live("UI_Loading"));
  step(1.0);  // the gold counter moves one step a frame
  EXPECT_EQ(profile->Gold, 500 - 30);
}

TEST_F(HintsTest, LetterHintsNeverLowerAKey) {
  load("Multiplayer");
  // Mark 2 gives Correct and mark 1 gives Included. Both hints below name the first key, yet it
  // stays Correct; the second is named as wrong and stays Included. The two unmarked keys take the
  // look of their hint.
  key("س")->ApplyMark(2);
  key("ل")->ApplyMark(1);
  board().Ability_IncludedWords({"1", "س", "م"});  // the leading kind matches no key
  board().Ability_WrongWords({"0", "ل", "ن", "س"});
  EXPECT_EQ(keyLook("س"), "Correct");
  EXPECT_EQ(keyLook("م"), "Included");
  EXPECT_EQ(keyLook("ل"), "Included");
  EXPECT_EQ(keyLook("ن"), "Wrong");
  EXPECT_TRUE(used("IncludedWords"));
  EXPECT_TRUE(used("WrongWords"));
  step(1.0);
  // Each hint is charged once at its own price: 500 - 20 - 10 = 470.
  EXPECT_EQ(profile->Gold, 500 - 20 - 10);
}

TEST_F(HintsTest, SubmitUsesTheCommandForTheMatchPhase) {
  load("Multiplayer");
  typeLetters({"س", "ل", "ا", "م", "ت"});
  tap("Keyboard/Controls/Submit");
  EXPECT_TRUE(live("UI_Loading"));
  link->answer = "کتاب";  // disclosed: the player guesses on after a loss
  tap("Keyboard/Controls/Submit");
  EXPECT_EQ(link->sent, (std::vector<std::string>{"submit سلامت", "submitAfterLose سلامت"}));
  // The evaluated row is what lowers the busy overlay.
  board().SetWordsStatus({2, 1, 0, 0, 0});
  EXPECT_FALSE(live("UI_Loading"));
}

TEST_F(HintsTest, SubmitIsRefusedWhileWaitingAndInTheLastHalfSecond) {
  load("Multiplayer");
  // A full five-letter word, so a refusal cannot come from a short row.
  board().Words = "سلامت";
  // The first pass sets only WaitingMode and the second only SubmitTimeEnd, so each flag must
  // block by itself.
  for (int blocked = 0; blocked < 2; ++blocked) {
    board().WaitingMode = blocked == 0;
    board().SubmitTimeEnd = blocked == 1;
    board().submit();
    EXPECT_FALSE(live("UI_Loading"));
  }
  EXPECT_TRUE(link->sent.empty());
}

TEST_F(HintsTest, TutorialHintsAreFreeAndUsedOnce) {
  rig.random.range(0, 1);
  auto loaded = engine.loadSceneNow("Tutorial");
  ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  canvasName = "Canvas_Tutorial";
  engine.frame();
  auto& tutorial = *at("")->get<TutorialsHandler>();
  tap("HintBar/Button_Ability_WrongWords");
  tap("HintBar/Button_Ability_IncludedWords");
  tap("HintBar/Button_Ability_CorrectWords");
  EXPECT_TRUE(used("WrongWords"));
  EXPECT_TRUE(used("IncludedWords"));
  EXPECT_TRUE(used("CorrectWords"));
  EXPECT_EQ(tutorial.knowledge().RedWord.size(), 3u);
  for (const auto& letter : tutorial.knowledge().RedWord) EXPECT_EQ(keyLook(letter), "Wrong") << letter;
  // Asserted rather than expected, because element 0 is read next.
  ASSERT_EQ(tutorial.knowledge().GreenWord.size(), 1u);
  const int place = tutorial.knowledge().GreenWord[0];
  // GreenWord holds a position, not a letter. The word is split into letters first because a
  // Persian letter takes more than one byte in UTF-8, so indexing the string would give part of a
  // letter.
  EXPECT_EQ(hintLetter(0, place)->text, splitLetters(tutorial.ActiveWord).value()[static_cast<std::size_t>(place)]);
  // Gives the gold counter time to move, so a charge made by mistake would show.
  step(1.0);
  EXPECT_EQ(profile->Gold, 500);
}

}  // namespace
}  // namespace wordgame::testing
