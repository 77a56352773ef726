/*
 * Runs the tutorial match on the device: it draws an answer, judges each guess, gives hints and
 * opens the explaining panels. start loads the answers before it draws one. Submit then compares
 * the board's word with ActiveWord and counts wrong guesses in Rows, which decides when a panel or
 * the loss follows. The guess evaluation and the three hints share known_, the record of what has
 * been revealed. Open panels sit on stack_, and decided_ lets only the first result count.
 */
#include "game/tutorial/tutorials_handler.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/board/answer_list.h"
#include "game/board/game_handler.h"
#include "game/board/hint_draws.h"
#include "game/board/ui_keyboard.h"
#include "game/matchscreens/header_parts.h"
#include "game/board/keyboard_key.h"
#include "game/common/panel.h"
#include "game/common/preference_keys.h"
#include "game/common/utf8_letters.h"
#include "game/matchscreens/result.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"

namespace wordgame {
namespace {

constexpr double kFirstPanelDelay = 1.0;     // game seconds after the start
constexpr double kWrongWordSeconds = 5.0;    // the wrong-word notice stays this long
constexpr double kPanelExitSeconds = 1.0;    // the closing tween before the panel is popped
constexpr double kSceneChangeSeconds = 1.0;  // real seconds of the cover before loading
constexpr int kRowsInBoard = 10;
// A list file larger than this is not an answer list.
constexpr std::streamsize kMaxAnswerFileBytes = 1 << 20;

}  // namespace

// The order matters: the file may replace AnswerWords, and drawAnswer must pick from the final
// list.
void TutorialsHandler::start() {
  engine().setTargetFrameRate(kTargetFrameRate);
  loadAnswerFile();
  drawAnswer();
  invoke([this] { OpenUI_Tutorials01(); }, kFirstPanelDelay);
}

void TutorialsHandler::update() {
  // The finished test sits here and not in BackBtn, so the back key leaves a result panel open
  // while the BackBtn action can still close it.
  if (engine().input().backPressed() && !finished()) BackBtn();
}

// Each failure is logged and leaves AnswerWords as it was, so words set through the fields remain
// the fallback. The list is replaced only after the whole file has been parsed.
void TutorialsHandler::loadAnswerFile() {
  if (AnswerWordsFile.empty()) return;
  const auto fail = [this](const std::string& why) {
    engine().log().line("TotorialsHandler: answer list \"" + AnswerWordsFile + "\": " + why);
  };
  // The name is joined to a path below, so it has to pass as a plain file name first.
  if (!Assets::validName(AnswerWordsFile)) return fail("not a plain file name");
  std::ifstream file(engine().assets().root() + "/words/" + AnswerWordsFile, std::ios::binary);
  if (!file) return fail("cannot be read");
  // One byte more than the limit is requested, which reveals an oversized file without reading all
  // of it: exactly 1048576 bytes pass, while a longer file fills the extra byte and is refused.
  std::string text(static_cast<std::size_t>(kMaxAnswerFileBytes) + 1, '\0');
  file.read(text.data(), kMaxAnswerFileBytes + 1);
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (static_cast<std::streamsize>(text.size()) > kMaxAnswerFileBytes) return fail("too large");

  std::vector<std::string> keyboard;
  // Without a board the letter list handed to the parser stays empty.
  if (gameBoard) {
    for (KeyboardKey* key : gameBoard->keys()) keyboard.push_back(key->KeyLetter);
  }
  auto words = parseAnswerList(text, keyboard);
  if (!words.ok()) return fail(words.error().message);
  AnswerWords = std::move(words.value());
}

void TutorialsHandler::drawAnswer() {
  if (AnswerWords.empty()) {
    engine().log().line("TotorialsHandler: no answer words; the tutorial cannot be played");
    return;
  }
  // Kept on purpose, for compatibility: the upper bound is exclusive, so the list's last entry
  // is never drawn (a one-word list still yields its word).
  const int count = static_cast<int>(AnswerWords.size());
  const int k = engine().random().range(0, count - 1);
  ActiveWord = AnswerWords[static_cast<std::size_t>(k)];
}

// Looks at what is on the stack now, so it turns false again when the result panel is popped;
// decided_ stays set.
bool TutorialsHandler::finished() const {
  return stack_.contains(UI_ResultWinSingleplayer) || stack_.contains(UI_ResultLoseSingleplayer);
}

void TutorialsHandler::Submit() {
  wordgame::GameHandler* board = gameBoard.get();
  if (!board || finished()) return;
  auto guess = splitLetters(board->Words);
  auto answer = splitLetters(ActiveWord);
  if (!guess.ok() || !answer.ok() || guess.value().size() != kWordLength ||
      answer.value().size() != kWordLength) {
    return;  // the submit button shows only for five letters; an unplayable answer was logged
  }
  // A right word returns before Rows is raised, so a win on the tenth row cannot also open the
  // loss panel. Rows and statusWord keep the values of the guess before.
  if (board->Words == ActiveWord) {
    board->SetWordsStatus(RowMarks{2, 2, 2, 2, 2});
    OpenUI_ResultWin();
    return;
  }
  const GuessMarks marks = evaluateGuess(answer.value(), guess.value(), known_);
  statusWord.assign(marks.marks.begin(), marks.marks.end());
  board->SetWordsStatus(RowMarks(statusWord));

  Rows += 1;
  // Rows counts wrong guesses, and each test is an equality, so a panel opens once as the count
  // passes it: after the first, the third and the tenth wrong word.
  if (Rows == 1) OpenUI_Tutorials02();
  if (Rows == 3) OpenUI_Tutorials03();
  if (Rows == kRowsInBoard) OpenUI_ResultLose();
}

// An empty result stands for an answer that cannot be split into kWordLength letters; the hints
// check for it and do nothing.
std::vector<std::string> TutorialsHandler::answerLetters() const {
  auto letters = splitLetters(ActiveWord);
  if (!letters.ok() || letters.value().size() != kWordLength) return {};
  return letters.value();
}

void TutorialsHandler::HintGreen() {
  wordgame::GameHandler* board = gameBoard.get();
  const auto answer = answerLetters();
  if (!board || answer.empty()) return;
  const RangeDraw range = [this](int min, int max) { return engine().random().range(min, max); };
  const auto position = drawCorrectHintPosition(range, known_.GreenWord);
  if (!position) {
    // Every place is known already: nothing to reveal, the hint is used up all the same.
    if (wordgame::UI_Keyboard* keyboard = board->keyboardPanel.get()) keyboard->DisableCorrectAbility();
    return;
  }
  board->Ability_CorrectWords(answer[static_cast<std::size_t>(*position)], *position);
  // Recorded so that the next draw is told this place is already revealed.
  known_.GreenWord.push_back(*position);
}

void TutorialsHandler::HintYellow() {
  wordgame::GameHandler* board = gameBoard.get();
  const auto answer = answerLetters();
  if (!board || answer.empty()) return;
  const RangeDraw range = [this](int min, int max) { return engine().random().range(min, max); };
  std::vector<std::string> letters;
  // The draw is evaluated once, before the loop adds to YellowWord, so the places of one hint are
  // all drawn against the record as it stood before. If none are drawn, the board is still called,
  // with an empty list.
  for (int position : drawIncludedHintPositions(range, known_.YellowWord)) {
    letters.push_back(answer[static_cast<std::size_t>(position)]);
    known_.YellowWord.push_back(position);
  }
  board->Ability_IncludedWords(letters);
}

void TutorialsHandler::HintRed() {
  wordgame::GameHandler* board = gameBoard.get();
  const auto answer = answerLetters();
  if (!board || answer.empty()) return;
  const RangeDraw range = [this](int min, int max) { return engine().random().range(min, max); };
  std::vector<std::vector<std::string>> rows;
  for (const ObjectRef& row : board->KeyBoardRows) {
    std::vector<std::string> letters;
    if (row) {
      for (const auto& child : row->children()) {
        if (auto* key = child->get<KeyboardKey>()) letters.push_back(key->KeyLetter);
      }
    }
    // A missing row still adds an empty list, which keeps the indexes of rows in step with
    // KeyBoardRows.
    rows.push_back(std::move(letters));
  }
  auto letters = drawWrongHintLetters(range, rows, answer, known_.RedWord);
  // RedWord records letters, whereas GreenWord and YellowWord record positions in the answer.
  known_.RedWord.insert(known_.RedWord.end(), letters.begin(), letters.end());
  board->Ability_WrongWords(letters);
}

// An unassigned panel is skipped, so a scene may leave one out without putting an empty entry on
// the stack.
void TutorialsHandler::openPanel(const ObjectRef& panel) {
  if (!panel) return;
  OpenPanelStackPush(panel);
  showPanelOpening(*panel);
}

void TutorialsHandler::OpenUI_Tutorials01() {
  if (UI_Tutorials) UI_Tutorials->setActive(true);
  openPanel(UI_Tutorials01);
}
void TutorialsHandler::OpenUI_Tutorials02() { openPanel(UI_Tutorials02); }
void TutorialsHandler::OpenUI_Tutorials03() { openPanel(UI_Tutorials03); }
void TutorialsHandler::OpenUI_Panel_ability() { openPanel(UI_Panel_ability); }
void TutorialsHandler::OpenUI_Panel_abilityNoCoin() { openPanel(UI_Panel_abilityNoCoin); }

// The first outcome stands: a clock that runs out after a win (or after the loss panel was
// closed) decides nothing.
void TutorialsHandler::openResult(const ObjectRef& panel, bool won) {
  // With no panel assigned the call returns before decided_ is set, so no outcome is recorded and
  // the clocks are not stopped.
  if (!panel || decided_) return;
  decided_ = true;
  matchscreens::stopMatchClocks(engine());
  OpenPanelStackPush(panel);
  panel->setActive(true);
  if (auto* result = panel->get<matchscreens::Result>()) {
    if (won) {
      result->win();
    } else {
      result->Lose(0);
    }
  }
  setPanelFlags(*panel, true);
  // Written for a loss as well as a win: reaching either result marks the tutorial as passed.
  engine().prefs().setInt(prefkeys::kTutorialPassed, 1);
}

void TutorialsHandler::OpenUI_ResultWin() { openResult(UI_ResultWinSingleplayer, true); }
void TutorialsHandler::OpenUI_ResultLose() { openResult(UI_ResultLoseSingleplayer, false); }

void TutorialsHandler::OpenUI_WrongWord() {
  if (!UI_WrongWord) return;
  UI_WrongWord->setActive(true);
  invoke([this] { CloseUI_WrongWord(); }, kWrongWordSeconds);
}

void TutorialsHandler::CloseUI_WrongWord() {
  // The reference is tested again because this also runs five seconds after the opening, or
  // directly as an action.
  if (UI_WrongWord) UI_WrongWord->setActive(false);
}

void TutorialsHandler::OpenPanelStackPush(ObjectRef panel) { stack_.push(std::move(panel)); }
void TutorialsHandler::OpenPanelStackPop(std::size_t index) { stack_.pop(index); }
void TutorialsHandler::Back() { stack_.popTop(); }

void TutorialsHandler::BackBtn() {
  if (stack_.empty()) return;
  ObjectRef top = stack_.top();
  // An empty reference on top counts as having no animator, so it is popped at once and does not
  // block the panels below it.
  Animator* animator = top ? top->get<Animator>() : nullptr;
  if (!animator) {
    Back();
    return;
  }
  setPanelFlags(*top, false);
  // Pop the panel that is closing, not whatever is on top a second later: a panel opened
  // during the tween (panel 02 after a quick first guess) must stay, and a second tap must not
  // pop a second panel.
  invoke([this, top] { stack_.popPanel(top); }, kPanelExitSeconds);
}

// Leaves for the loading scene; no overlay is shown here, unlike the OpenLoading of
// CheckInternetConnection.
void TutorialsHandler::OpenLoading() { ChangeScene(scenes::kLoading); }
void TutorialsHandler::ResetScene() { ChangeScene(scenes::kTutorial); }

void TutorialsHandler::ChangeScene(std::string sceneName) {
  // The name is moved into the closure because the parameter is gone by the time the routine
  // resumes. The routine reads this and sceneName through the closure, which therefore has to live
  // until the routine ends.
  startRoutine([this, sceneName = std::move(sceneName)]() -> Routine {
    if (UI_SceneChange) UI_SceneChange->setActive(true);
    if (ExitAnim) ExitAnim->setActive(true);
    // Counted in real time, unlike the panel delays above, so the cover does not depend on the
    // game clock.
    co_await realSeconds(kSceneChangeSeconds);
    engine().loadScene(sceneName);
    co_await until([this] { return !engine().sceneLoadPending(); });
  });
}

void TutorialsHandler::fields(Fields& f) {
  f("AnswerWords", AnswerWords);
  f("AnswerWordsFile", AnswerWordsFile);
  f("UI_ResultWinSingleplayer", UI_ResultWinSingleplayer);
  f("UI_ResultLoseSingleplayer", UI_ResultLoseSingleplayer);
  f("UI_Panel_ability", UI_Panel_ability);
  f("UI_Panel_abilityNoCoin", UI_Panel_abilityNoCoin);
  f("UI_PanelExitMatch", UI_PanelExitMatch);
  f("UI_WrongWord", UI_WrongWord);
  f("UI_Tutorials", UI_Tutorials);
  f("UI_Tutorials01", UI_Tutorials01);
  f("UI_Tutorials02", UI_Tutorials02);
  f("UI_Tutorials03", UI_Tutorials03);
  f("UI_SceneChange", UI_SceneChange);
  f("ExitAnim", ExitAnim);
  f("EnterAnim", EnterAnim);
  f("ImageBackEnter", ImageBackEnter);
  f("ActiveWord", ActiveWord);
  // Exposed as "GameHandler" although the member is gameBoard, so renaming the member must leave
  // this string alone.
  f("GameHandler", gameBoard);
  f("Rows", Rows);
  f("statusWord", statusWord);
  // The parts of known_ appear as separate fields, so hints already given can be read and set by
  // name.
  f("GreenWord", known_.GreenWord);
  f("YellowWord", known_.YellowWord);
  f("RedWord", known_.RedWord);
  f("OpenPanelStack", stack_.entries());
}

void TutorialsHandler::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("Submit", &TutorialsHandler::Submit);
  a("HintGreen", &TutorialsHandler::HintGreen);
  a("HintYellow", &TutorialsHandler::HintYellow);
  a("HintRed", &TutorialsHandler::HintRed);
  a("OpenUI_Tutorials01", &TutorialsHandler::OpenUI_Tutorials01);
  a("OpenUI_Tutorials02", &TutorialsHandler::OpenUI_Tutorials02);
  a("OpenUI_Tutorials03", &TutorialsHandler::OpenUI_Tutorials03);
  a("OpenUI_Panel_ability", &TutorialsHandler::OpenUI_Panel_ability);
  a("OpenUI_Panel_abilityNoCoin", &TutorialsHandler::OpenUI_Panel_abilityNoCoin);
  a("OpenUI_ResultWin", &TutorialsHandler::OpenUI_ResultWin);
  a("OpenUI_ResultLose", &TutorialsHandler::OpenUI_ResultLose);
  a("OpenUI_WrongWord", &TutorialsHandler::OpenUI_WrongWord);
  a("CloseUI_WrongWord", &TutorialsHandler::CloseUI_WrongWord);
  a("Back", &TutorialsHandler::Back);
  a("BackBtn", &TutorialsHandler::BackBtn);
  a("OpenLoading", &TutorialsHandler::OpenLoading);
  a("ResetScene", &TutorialsHandler::ResetScene);
}

}  // namespace wordgame
