#pragma once
// TutorialsHandler: the tutorial's controller, on "Canvas_Tutorial". It draws the answer from
// the scene's list, evaluates each guess on the phone, opens the instruction panels after the
// first and third guesses and the win or loss result at the end, and stores "TotPas" then.
#include <string>
#include <vector>

#include "engine/component.h"
#include "game/board/local_evaluation.h"
#include "game/common/panel_stack.h"
#include "game/common/tutorial_answer.h"

namespace wordgame {

class GameHandler;

class TutorialsHandler : public Component, public TutorialAnswer {
 public:
  std::vector<std::string> AnswerWords;  // candidate answers
  // A file in assets/words whose lines become AnswerWords when the tutorial starts.
  std::string AnswerWordsFile;
  ObjectRef UI_ResultWinSingleplayer;
  ObjectRef UI_ResultLoseSingleplayer;
  ObjectRef UI_Panel_ability;
  ObjectRef UI_Panel_abilityNoCoin;
  ObjectRef UI_PanelExitMatch;
  ObjectRef UI_WrongWord;
  ObjectRef UI_Tutorials;
  ObjectRef UI_Tutorials01;
  ObjectRef UI_Tutorials02;
  ObjectRef UI_Tutorials03;
  ObjectRef UI_SceneChange;
  ObjectRef ExitAnim;
  ObjectRef EnterAnim;
  ObjectRef ImageBackEnter;
  std::string ActiveWord;  // this game's answer
  Handle<wordgame::GameHandler> gameBoard;
  int Rows = 0;  // unsuccessful guesses so far
  std::vector<int> statusWord;

  void start() override;
  // The back key (Escape on a desktop) closes the newest panel, as its own button would;
  // an open result panel is left only through its buttons.
  void update() override;

  // Evaluates the typed row.
  void Submit();
  // The free hints: one correct letter with its place, letters in the answer, letters not in it.
  void HintGreen();
  void HintYellow();
  void HintRed();

  void OpenUI_Tutorials01();
  void OpenUI_Tutorials02();
  void OpenUI_Tutorials03();
  void OpenUI_Panel_ability();
  void OpenUI_Panel_abilityNoCoin();
  void OpenUI_ResultWin();
  void OpenUI_ResultLose();
  void OpenUI_WrongWord();
  void CloseUI_WrongWord();
  void OpenPanelStackPush(ObjectRef panel);
  void OpenPanelStackPop(std::size_t index);
  void Back();
  void BackBtn();

  void OpenLoading();
  void ResetScene();
  void ChangeScene(std::string sceneName);

  // What the guesses have revealed (GreenWord, YellowWord, RedWord).
  const TutorialKnowledge& knowledge() const { return known_; }
  PanelStack& panelStack() { return stack_; }
  // A result panel is open: further guesses are refused.
  bool finished() const;

  const std::string& tutorialAnswer() const override { return ActiveWord; }

  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  void loadAnswerFile();
  std::vector<std::string> answerLetters() const;
  void drawAnswer();
  void openPanel(const ObjectRef& panel);
  void openResult(const ObjectRef& panel, bool won);

  TutorialKnowledge known_;
  PanelStack stack_;
  bool decided_ = false;  // a result panel has been opened; the game is over
};

}  // namespace wordgame
