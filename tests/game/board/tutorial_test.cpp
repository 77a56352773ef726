// The scene "Tutorial" played headless: rows, keys, marks, panels, the result and "TotPas".
#include <gtest/gtest.h>

#include "game/board/answer_list.h"
#include "game/board/indicator_element.h"
#include "game/board/keyboard_layout.h"
#include "game/matchscreens/result.h"
#include "tutorial_fixture.h"

namespace wordgame::testing {
namespace {

const std::string kCanvasPath = "Canvas_Tutorial";
const std::string kPanels = kCanvasPath + "/UI_Tutorials/";
const std::string kWin = kCanvasPath + "/UI_ResultWinSingleplayer";
const std::string kLose = kCanvasPath + "/UI_ResultLoseSingleplayer";
const std::string kSubmit = kCanvasPath + "/Keyboard/Controls/Submit";
const std::string kSubmitGrey = kCanvasPath + "/Keyboard/Controls/SubmitDisabled";

// The answer drawn in these tests (entry 1 of the list): س ت ا ر ه.
const std::string kAnswer = "ستاره";

class Tutorial : public TutorialFixture {};

TEST_F(Tutorial, SceneHoldsTheBoardTheKeyboardAndAValidAnswerList) {
  loadTutorial();
  EXPECT_EQ(engine->targetFrameRate(), 300);
  ASSERT_EQ(board().WordList.size(), 10u);
  for (int r = 0; r < 10; ++r) {
    ASSERT_EQ(row(r).WordFrames.size(), 5u);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(cellLook(r, c), "Free");
  }
  // The scene's keyboard is the layout table, row by row and key by key.
  ASSERT_EQ(board().KeyBoardRows.size(), persianKeyboardRows().size());
  std::vector<std::string> sceneLetters;
  for (std::size_t r = 0; r < board().KeyBoardRows.size(); ++r) {
    std::vector<std::string> letters;
    // The order of the children is the order of the keys, so a key moved within its row in the
    // scene fails here as well as a wrong letter.
    for (const auto& child : board().KeyBoardRows[r]->children()) letters.push_back(child->get<KeyboardKey>()->KeyLetter);
    EXPECT_EQ(letters, persianKeyboardRows()[r]);
    sceneLetters.insert(sceneLetters.end(), letters.begin(), letters.end());
  }
  // The answer list the scene names is loaded and plays on exactly these keys.
  EXPECT_GE(tutorial().AnswerWords.size(), 150u);
  auto checked = checkAnswerWords(tutorial().AnswerWords, sceneLetters);
  EXPECT_TRUE(checked.ok()) << checked.error().message;
  EXPECT_EQ(tutorial().ActiveWord, kAnswer);
}

TEST_F(Tutorial, AnswerDrawLeavesOutTheLastEntry) {
  struct Case {
    std::vector<std::string> words;
    std::string expected;
  };
  // Two words leave only index 0 to draw, so the first is the answer in each round; a list of one
  // still yields its only entry.
  const Case cases[] = {{{"ستاره", "پرنده"}, "ستاره"}, {{"پرنده"}, "پرنده"}};
  for (const Case& c : cases) {
    // The counter seeds nothing: each round takes the next draw from the same running generator.
    for (int seed = 0; seed < 5; ++seed) {
      ASSERT_TRUE(engine->loadSceneNow("Tutorial").ok());
      // With no file named, the words set on the next line are the list the first frame draws
      // from.
      tutorial().AnswerWordsFile.clear();
      tutorial().AnswerWords = c.words;
      engine->frame();
      EXPECT_EQ(tutorial().ActiveWord, c.expected);
    }
  }
}

TEST_F(Tutorial, TypingFillsAtMostFiveCellsAndDeletingFreesTheLast) {
  loadTutorial();
  typeWord("تاریکب");  // the sixth letter only clicks
  EXPECT_EQ(board().Words, "تاریک");
  EXPECT_EQ(board().KeySelected.size(), 5u);
  EXPECT_EQ(row(0).ActiveIndex, 5);
  EXPECT_EQ(plays("board_key"), 6);
  EXPECT_TRUE(live(kSubmit));
  EXPECT_FALSE(live(kSubmitGrey));

  tap(kCanvasPath + "/Keyboard/Controls/Delete");
  tap(kCanvasPath + "/Keyboard/Controls/Delete");
  tap(kCanvasPath + "/Keyboard/Controls/Delete");
  // Three deletions take ک, ی and ر off the end, so the cell at index 2 is the next to fill.
  EXPECT_EQ(board().Words, "تا");
  EXPECT_EQ(plays("board_remove"), 3);
  EXPECT_EQ(cellLook(0, 2), "Free");
  EXPECT_EQ(cell(0, 2).character->text, "");
  EXPECT_FALSE(live(kSubmit));
  EXPECT_TRUE(live(kSubmitGrey));

  typeWord("ن");
  EXPECT_EQ(cell(0, 2).character->text, "ن");
  EXPECT_EQ(cellLook(0, 2), "ImageEnter");
  // The slot freed by deleting must record the newly tapped key, not keep the one typed there
  // before.
  EXPECT_EQ(board().KeySelected[2].Object.get(), &key("ن")->object());

  // Deleting an empty row does nothing and plays nothing.
  board().ResetRow();
  EXPECT_EQ(row(0).ActiveIndex, 0);
  tap(kCanvasPath + "/Keyboard/Controls/Delete");
  EXPECT_EQ(plays("board_remove"), 3);
  EXPECT_EQ(board().ActiveIndex, 0);
}

TEST_F(Tutorial, MarksGoToCellsAndKeysAndAKeyNeverLosesItsBestMark) {
  loadTutorial();
  guess("تاریک");  // 1 1 1 0 0
  const char* looks[] = {"ImageIncluded", "ImageIncluded", "ImageIncluded", "ImageWrong", "ImageWrong"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(cellLook(0, c), looks[c]) << c;
  // The fourth letter is Wrong, and its text takes the colour held by the row.
  EXPECT_EQ(cell(0, 3).character->color, row(0).Color);
  EXPECT_EQ(keyLook("ت"), "Included");
  EXPECT_EQ(keyLook("ی"), "Wrong");
  EXPECT_EQ(keyLook("س"), "General");
  EXPECT_EQ(plays("board_correct"), 0);  // no Correct letter, no sound
  EXPECT_EQ(board().ActiveIndex, 1);
  EXPECT_EQ(board().Words, "");
  EXPECT_TRUE(live(kSubmitGrey));

  guess("ابلان");  // ا Included at the first place, Wrong at the fourth: the key stays Included
  // The answer has a single ا, so only the first of the two guessed is Included and the one at the
  // fourth place is Wrong.
  EXPECT_EQ(tutorial().statusWord, (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(cellLook(1, 3), "ImageWrong");
  EXPECT_EQ(keyLook("ا"), "Included");
  EXPECT_EQ(key("ا")->status, 1);

  // The answer's ا is at the third place, as in this guess, so this is the first guess here with a
  // Correct letter and the first to play the sound.
  guess("بنامک");  // ا Correct now
  EXPECT_EQ(keyLook("ا"), "Correct");
  EXPECT_EQ(plays("board_correct"), 1);

  guess("ابلان");  // Included and Wrong again cannot lower it
  EXPECT_EQ(keyLook("ا"), "Correct");
  EXPECT_EQ(key("ا")->status, 2);
}

TEST_F(Tutorial, InstructionPanelsOpenAfterTheStartAndTheFirstAndThirdGuessesOnly) {
  loadTutorial();
  // The panel is due about one second after the start: still closed at 0.9 s, open by 1.1 s.
  step(0.9);
  EXPECT_FALSE(live(kPanels + "UI_Tutorials01"));
  step(0.2);
  EXPECT_TRUE(live(kPanels + "UI_Tutorials01"));
  closePanel(kPanels + "UI_Tutorials01");
  EXPECT_FALSE(live(kPanels + "UI_Tutorials01"));
  // Closing must also take the panel off the stack, not just hide it.
  EXPECT_TRUE(tutorial().panelStack().empty());

  const std::string panels[] = {"UI_Tutorials01", "UI_Tutorials02", "UI_Tutorials03"};
  const auto openPanels = [&] {
    std::string open;
    // "UI_Tutorials" is 12 characters, so "UI_Tutorials02" adds "02". Two panels open at once
    // would give a joined text such as "0102" and fail the comparison.
    for (const auto& p : panels) open += live(kPanels + p) ? p.substr(12) : "";
    return open;
  };
  const char* expectedAfter[] = {"02", "", "03", "", ""};
  for (int g = 0; g < 5; ++g) {
    guess("تاریک");
    EXPECT_EQ(openPanels(), expectedAfter[g]) << "after guess " << g + 1;
    // A panel left open would still be listed after the next guess, where an empty text is
    // expected.
    if (!std::string(expectedAfter[g]).empty()) closePanel(kPanels + "UI_Tutorials" + expectedAfter[g]);
  }
  EXPECT_EQ(tutorial().Rows, 5);
  // Five misses are no outcome yet, so the preference is not written.
  EXPECT_FALSE(prefs.has("TotPas"));
}

TEST_F(Tutorial, AFirstGuessBeforePanel01StillShowsPanel02) {
  loadTutorial();
  guess("تاریک");  // no time has passed: panel 01 is not open yet
  EXPECT_TRUE(live(kPanels + "UI_Tutorials02"));
  step(1.1);  // panel 01 opens over it, and closing 01 brings 02 back
  EXPECT_TRUE(live(kPanels + "UI_Tutorials01"));
  // Opening a panel hides the one beneath, which stays on the stack and shows again once it is on
  // top.
  EXPECT_FALSE(live(kPanels + "UI_Tutorials02"));
  closePanel(kPanels + "UI_Tutorials01");
  EXPECT_TRUE(live(kPanels + "UI_Tutorials02"));
}

TEST_F(Tutorial, ClosingTweenPopsOnlyTheClosingPanel) {
  loadTutorial();
  step(1.1);
  const std::string first = kPanels + "UI_Tutorials01";
  tap(first + "/Card/OkButton");
  tap(first + "/Card/OkButton");  // a second tap during the tween
  // A physical keyboard can play while the panel's tween runs: panel 02 opens meanwhile.
  engine->input().text("تاریک");
  engine->frame();
  engine->input().keyPress(Key::Enter);
  engine->frame();
  // Makes sure the typed guess was counted while the tween ran; otherwise panel 02 would not have
  // opened and the checks below would prove nothing.
  ASSERT_EQ(tutorial().Rows, 1);
  step(1.1);
  EXPECT_FALSE(live(first));
  EXPECT_TRUE(live(kPanels + "UI_Tutorials02"));
  // Panel 02 was pushed while panel 01 was still closing. If the end of the tween removed whatever
  // is on top, it would take away 02 and leave 01 behind.
  ASSERT_EQ(tutorial().panelStack().size(), 1u);
  EXPECT_EQ(tutorial().panelStack().top().get(), at(kPanels + "UI_Tutorials02"));
}

TEST_F(Tutorial, FindingTheAnswerOnTheFirstRowWins) {
  loadTutorial();
  guess(kAnswer);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(cellLook(0, c), "ImageCorrect");
  for (const std::string& l : lettersOf(kAnswer)) EXPECT_EQ(keyLook(l), "Correct") << l;
  EXPECT_TRUE(live(kWin));
  EXPECT_FALSE(live(kPanels + "UI_Tutorials02"));
  // Rows counts the guesses that missed, so a win on the first row leaves it at 0, although the
  // board's ActiveIndex moves on to 1.
  EXPECT_EQ(tutorial().Rows, 0);
  EXPECT_EQ(at(kWin + "/Card/AnswerWord")->get<Text>()->text, kAnswer);
  EXPECT_TRUE(at(kWin)->get<Animator>()->get("Open"));
  EXPECT_EQ(prefs.getInt("TotPas", 0), 1);
  // Five Correct letters in one guess play the sound once, not once per letter.
  EXPECT_EQ(plays("board_correct"), 1);

  // Once a result is open further guesses are refused.
  guess("تاریک");
  EXPECT_EQ(board().ActiveIndex, 1);
  // The taps still type into the second row; it is the submission that is refused, so the row
  // stays unmarked and ActiveIndex stays at 1.
  EXPECT_EQ(cellLook(1, 0), "ImageEnter");
  EXPECT_EQ(tutorial().Rows, 0);
}

// The first outcome stands: the five-minute clock ending later changes nothing, whether the
// win is still showing or was closed; without an outcome the clock still ends the game.
TEST_F(Tutorial, TheClockDecidesNothingAfterAWin) {
  enum class Before { Nothing, Win, WinClosed };
  // Each round reloads the scene on the same engine, so the clocks and preferences carry over
  // while the board and panels start afresh.
  for (const Before before : {Before::Nothing, Before::Win, Before::WinClosed}) {
    SCOPED_TRACE(static_cast<int>(before));
    loadTutorial();
    step(1.1);
    closePanel(kPanels + "UI_Tutorials01");  // the first instruction, shown a second in
    if (before != Before::Nothing) {
      guess(kAnswer);
      ASSERT_TRUE(live(kWin));
    }
    // Closes the win through its handler; the frames that follow let the closing tween run before
    // the countdown ends.
    if (before == Before::WinClosed) tutorial().Back();
    step(1.0);
    // The countdown follows the wall clock. The frames of a round add up to only about five
    // seconds, so this jump past 300 s is what ends it, and the next step lets the handler react.
    wallClock.advance(std::chrono::seconds(301));
    step(2.0);
    // After WinClosed neither result may be live: the win has gone and the loss must not open in
    // its place.
    EXPECT_EQ(live(kWin), before == Before::Win);
    EXPECT_EQ(live(kLose), before == Before::Nothing);
  }
}

TEST_F(Tutorial, TheTenthUnsuccessfulGuessLosesAndShowsTheAnswer) {
  loadTutorial();
  // No panel is closed between guesses. The taps name their key directly and reach it even with
  // panel 02 open, and since no time passes panel 01 does not open.
  for (int g = 0; g < 9; ++g) guess("تاریک");
  EXPECT_FALSE(live(kLose));
  EXPECT_FALSE(prefs.has("TotPas"));
  guess("تاریک");
  EXPECT_EQ(tutorial().Rows, 10);
  EXPECT_TRUE(live(kLose));
  EXPECT_FALSE(live(kWin));
  EXPECT_EQ(at(kLose + "/Card/AnswerWord")->get<Text>()->text, kAnswer);
  EXPECT_EQ(prefs.getInt("TotPas", 0), 1);
  // The tenth row must have been played and marked before the loss opened, not skipped.
  for (int c = 0; c < 5; ++c) EXPECT_NE(cellLook(9, c), "Free");

  // No eleventh row: typing and submitting change nothing.
  guess("تاریک");
  EXPECT_EQ(board().ActiveIndex, 10);
  EXPECT_EQ(tutorial().Rows, 10);
}

TEST_F(Tutorial, ScrollViewFollowsTheRowsUntilTheTenth) {
  loadTutorial();
  auto* view = board().wordlist.get();
  ASSERT_NE(view, nullptr);
  for (int g = 0; g < 4; ++g) guess("تاریک");
  step(1.0);
  // Four rows put the target at 1 - 2 * 0.14 = 0.72. Each frame covers a fraction of the distance
  // left, so the view comes close rather than landing exactly, hence the tolerance.
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.72f, 0.005f);
  step(1.0);
  EXPECT_FALSE(board().ChangeFlag);  // the follow ends 1.5 s after the last row

  for (int g = 4; g < 10; ++g) guess("تاریک");
  step(2.0);
  EXPECT_EQ(board().rowscount, 10);
  view->setVerticalNormalizedPosition(0.5f);
  // Ten rows have no scroll target. Turning the follow back on by hand shows that it is the
  // missing target, not the expired follow, that leaves the view at 0.5.
  board().ChangeFlag = true;
  step(0.5);
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.5f);
}

TEST_F(Tutorial, BackButtonClosesThePanelAfterItsExitTween) {
  loadTutorial();
  step(1.1);
  const std::string panel = kPanels + "UI_Tutorials01";
  tap(panel + "/Card/OkButton");
  auto* animator = at(panel)->get<Animator>();
  // The flags switch at the tap, but the panel stays active until the tween is over, about one
  // second later.
  EXPECT_TRUE(animator->get("Exit"));
  EXPECT_FALSE(animator->get("Open"));
  step(0.9);
  EXPECT_TRUE(live(panel));
  step(0.2);
  EXPECT_FALSE(live(panel));
}

TEST_F(Tutorial, BackKeyClosesTheNewestPanelButNotAResult) {
  loadTutorial();
  const auto pressBack = [&] {
    engine->input().back();
    engine->frame();
  };
  pressBack();  // nothing open yet: nothing happens
  EXPECT_TRUE(tutorial().panelStack().empty());

  guess("تاریک");  // panel 02 opens, then panel 01 over it
  step(1.1);
  const std::string first = kPanels + "UI_Tutorials01";
  const std::string second = kPanels + "UI_Tutorials02";
  // Both panels must be on the stack, or the double press below could not show that only one of
  // them closes.
  ASSERT_EQ(tutorial().panelStack().size(), 2u);
  pressBack();
  pressBack();  // a second press during the tween closes nothing more
  EXPECT_TRUE(at(first)->get<Animator>()->get("Exit"));
  step(1.1);
  EXPECT_FALSE(live(first));
  // The second press came while panel 01 was closing; had it counted, panel 02 would be closing or
  // gone as well.
  EXPECT_TRUE(live(second));
  pressBack();
  step(1.1);
  EXPECT_FALSE(live(second));
  EXPECT_TRUE(tutorial().panelStack().empty());

  guess(kAnswer);
  pressBack();
  step(1.1);
  EXPECT_TRUE(live(kWin));
  // Open still being set shows that the exit was not even started, which the result being live
  // would not prove by itself.
  EXPECT_TRUE(at(kWin)->get<Animator>()->get("Open"));
}

TEST_F(Tutorial, LeavingShowsTheCoverThenLoadsTheSceneInRealTime) {
  loadTutorial();
  guess(kAnswer);
  tap(kWin + "/Card/AgainButton");
  EXPECT_TRUE(live(kCanvasPath + "/UI_SceneChange"));
  EXPECT_TRUE(live(kCanvasPath + "/UI_SceneChange/ExitAnim"));
  engine->time().setTimeScale(0);  // the cover waits in real time, not game time
  step(0.9);
  // At 0.9 s the old scene is still in place behind the cover; by 1.2 s the load has happened,
  // although game time stood still.
  EXPECT_TRUE(live(kWin));
  step(0.3);
  engine->time().setTimeScale(1);
  // The name was "Tutorial" before as well, so it is the closed result and the empty first row
  // below that show the reload.
  EXPECT_EQ(engine->activeSceneName(), "Tutorial");
  EXPECT_FALSE(live(kWin));  // a fresh tutorial
  EXPECT_FALSE(live(kCanvasPath + "/UI_SceneChange"));
  EXPECT_EQ(board().ActiveIndex, 0);
  EXPECT_EQ(cellLook(0, 0), "Free");
}

TEST_F(Tutorial, APhysicalKeyboardTypesDeletesAndSubmits) {
  loadTutorial();
  engine->input().text("تاریک");
  // All five letters arrive in one frame, unlike typeWord, which spends a frame on each.
  engine->frame();
  EXPECT_EQ(board().Words, "تاریک");
  engine->input().keyPress(Key::Backspace);
  engine->frame();
  EXPECT_EQ(board().Words, "تاری");
  engine->input().text("ک");
  engine->frame();
  engine->input().keyPress(Key::Enter);
  engine->frame();
  EXPECT_EQ(board().ActiveIndex, 1);
  EXPECT_EQ(keyLook("ت"), "Included");
}

// While a panel is over the board the physical keyboard follows the taps: letters and Backspace
// reach nothing, and Enter presses the panel's primary button. A closing panel lets go at once.
TEST_F(Tutorial, APhysicalKeyboardTypesNothingBehindAPanelAndEnterPressesItsButton) {
  loadTutorial();
  engine->input().text("تار");
  engine->frame();
  step(1.1);
  const std::string first = kPanels + "UI_Tutorials01";
  ASSERT_TRUE(live(first));
  engine->input().text("یک");
  engine->input().keyPress(Key::Backspace);
  engine->frame();
  // Either kind of input getting through would show: the letters and then Backspace would give
  // "تاری", Backspace alone "تا".
  EXPECT_EQ(board().Words, "تار");

  engine->input().keyPress(Key::Enter);
  engine->frame();
  EXPECT_TRUE(at(first)->get<Animator>()->get("Exit")) << "Enter pressed the panel's close button";
  EXPECT_EQ(board().ActiveIndex, 0);
  engine->input().text("یک");
  engine->frame();
  // The panel is still in its closing tween here, yet the letters already reach the row and
  // complete the word.
  EXPECT_EQ(board().Words, "تاریک");
  step(1.1);
  EXPECT_FALSE(live(first));
}

TEST_F(Tutorial, EnterOnAResultPressesItsPrimaryButtonOnly) {
  loadTutorial();
  guess(kAnswer);
  ASSERT_TRUE(live(kWin));
  engine->input().text("تاریک");
  engine->input().keyPress(Key::Enter);
  engine->frame();
  // The winning guess has already emptied Words, so any letter that got past the result would show
  // up here.
  EXPECT_EQ(board().Words, "");
  EXPECT_TRUE(live(kCanvasPath + "/UI_SceneChange")) << "Enter pressed a button of the result";
  step(1.2);
  EXPECT_EQ(engine->activeSceneName(), "Loading") << "continue (to \"Loading\"), not again";
}

TEST_F(Tutorial, ArabicYehAlefMaksuraAndKafTypeThePersianKeys) {
  loadTutorial();
  // The code points are Arabic yeh, Arabic kaf and alef maksura; the first and the last both
  // become the Persian ی.
  engine->input().text("\u064A\u0643\u0649");  // as an Arabic keyboard layout types them
  engine->frame();
  EXPECT_EQ(board().Words, "یکی");
  ASSERT_EQ(board().KeySelected.size(), 3u);
  EXPECT_EQ(board().KeySelected[1].Object.get(), &key("ک")->object());
  EXPECT_EQ(cell(0, 0).character->text, "ی");
}

TEST_F(Tutorial, IndicatorShowsOnlyKnownMarks) {
  loadTutorial();
  Object& holder = *engine->createObject("Indicator").get();
  auto& indicator = holder.add<IndicatorElement>();
  // Borrows the cells of the unused tenth row, so the looks can be read back with cellLook.
  for (int c = 0; c < 5; ++c) indicator.elements.push_back(row(9).WordFrames[static_cast<std::size_t>(c)]);
  // Gives the fifth cell a look beforehand, so that the unknown code 9 can be seen to leave it
  // alone instead of clearing it.
  row(9).SetImageEnter(4);
  indicator.SetElementsStatus({2, 1, 0, 2, 9});
  const char* looks[] = {"ImageCorrect", "ImageIncluded", "ImageWrong", "ImageCorrect", "ImageEnter"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(cellLook(9, c), looks[c]) << c;
}

TEST_F(Tutorial, UnknownMarkCodesLeaveCellAndKeyButTheRowAdvances) {
  loadTutorial();
  typeWord("تاریک");
  // Passes the marks straight to the board without submitting, since evaluating a real guess would
  // not give codes such as 7 or -1.
  board().SetWordsStatus({7, 1, -1, 0, 3});
  EXPECT_EQ(cellLook(0, 0), "ImageEnter");
  EXPECT_EQ(keyLook("ت"), "General");
  EXPECT_EQ(cellLook(0, 1), "ImageIncluded");
  EXPECT_EQ(cellLook(0, 2), "ImageEnter");
  EXPECT_EQ(cellLook(0, 3), "ImageWrong");
  EXPECT_EQ(board().ActiveIndex, 1);
  // The row counts as evaluated even though three of its five codes mark nothing; otherwise the
  // next guess would be typed into the same cells.
  EXPECT_EQ(board().rowscount, 1);
}

TEST_F(Tutorial, AKeyThatIsNotOneLetterIsRefusedAndTheRowStaysInStep) {
  loadTutorial();
  typeWord("تا");
  // No letter, two letters, and the first byte of a two-byte UTF-8 character without its second.
  for (const std::string bad : {"", "اب", "\xD8"}) {
    SCOPED_TRACE(bad);
    // Only the typed text changes; KeyLetter stays, so typeWord still finds and taps this same
    // key.
    key("ر")->keyWordstr = bad;
    typeWord("ر");
    EXPECT_EQ(board().Words, "تا");
    // Words, KeySelected and the row's ActiveIndex have to move together, or later marks would
    // land on the wrong cells or keys.
    EXPECT_EQ(board().KeySelected.size(), 2u);
    EXPECT_EQ(row(0).ActiveIndex, 2);
  }
  // Two accepted letters and three refused taps: a refused key still clicks.
  EXPECT_EQ(plays("board_key"), 5);
}

TEST_F(Tutorial, WatingModeRefusesTypingAndDeletingButStillClicks) {
  loadTutorial();
  typeWord("تا");
  board().WaitingMode = true;
  typeWord("ر");
  tap(kCanvasPath + "/Keyboard/Controls/Delete");
  EXPECT_EQ(board().Words, "تا");
  EXPECT_EQ(plays("board_key"), 3);
  // Delete differs from the letter keys: when it is refused it makes no sound.
  EXPECT_EQ(plays("board_remove"), 0);
}

}  // namespace
}  // namespace wordgame::testing
