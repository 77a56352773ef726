#pragma once
// GameHandler: the board's controller, on the scene object "GameHandler". It fills the active
// row from key presses, applies a row's five marks to its cells and to the keys that typed
// them, moves to the next row and keeps the scroll view following it.
#include <string>
#include <vector>

#include "engine/asset_refs.h"
#include "engine/component.h"
#include "engine/ui.h"
#include "game/board/keys.h"
#include "game/board/word_element.h"
#include "game/common/match_link.h"
#include "game/common/match_screen.h"
#include "game/common/row_marks.h"
#include "game/common/game_constants.h"

namespace wordgame {

class KeyboardKey;
class UI_Keyboard;
class userInfo;

class GameHandler : public Component {
 public:
  Handle<ScrollView> wordlist;
  std::vector<Keys> KeySelected;               // one per letter of the active row
  std::vector<Handle<WordElement>> WordList;   // the rows, top to bottom
  std::vector<ObjectRef> KeyBoardRows;         // every child of each is a KeyboardKey
  std::string Words;                           // the active row's letters, at most five
  int ActiveIndex = 0;                         // the active row in WordList
  Handle<wordgame::UI_Keyboard> keyboardPanel;
  SoundRef keySelectedClip;
  SoundRef RemoveKeyClip;
  SoundRef IncludedAbilityClip;
  SoundRef CorrectClip;
  SoundRef WrongAbilityClip;
  SoundRef SubmitClip;
  Handle<wordgame::AudioSource> audioSource;   // the sound player on this object
  bool DefeatFlag = false;     // the match is lost but guessing may go on
  bool WaitingMode = false;     // waiting for the rival: no typing, deleting, submitting, hints
  bool HintTimeEnd = false;    // the match clock's last seconds: no hints
  bool SubmitTimeEnd = false;  // the match clock's last half second: no submitting
  int rowscount = 0;           // rows evaluated so far; drives the scroll target
  int speed = 5;               // scroll follow rate
  bool ChangeFlag = false;     // while true the scroll view follows the active row
  std::string sceneName;

  void start() override;
  void update() override;

  // Types one letter into the active row (the key click sounds even when the row is full).
  void AddWord(const std::string& character, ObjectRef Keyobject);
  // Deletes the last letter of the active row.
  void RemoveWord();
  // Applies the five marks of the active row, in letter order, and moves to the next row.
  void SetWordsStatus(const RowMarks& marks);
  // Empties the active row; the same row stays active.
  void ResetRow();
  void DisableChangepos() { ChangeFlag = false; }
  // Sends the active row to the server (match scenes): `submit`, or `submitAfterLose` once the
  // match has disclosed the answer to this player.
  void submit();

  // The hint buttons of the match scenes (types 0, 1, 2): the confirmation panel when the gold
  // held is greater than the price, else the not-enough-gold panel.
  void WrongBtn();
  void IncludedBtn();
  void CorrectBtn();
  // Send the request for type 0, 1, 2.
  void wrongReq();
  void IncludedWordsReq();
  void Ability_CorrectWordsReq();
  // Show a hint's result: mark the keys, use up the button and, outside the tutorial, pay.
  void Ability_WrongWords(const std::vector<std::string>& wrongWord);
  void Ability_IncludedWords(const std::vector<std::string>& IncludedWords);
  void Ability_CorrectWords(const std::string& letter, int index);

  // The rows' keys, for finding a key by its letter.
  std::vector<KeyboardKey*> keys() const;
  WordElement* activeRow() const;
  void play(const SoundRef& clip);

  void fields(Fields& f) override;
  void actions(Actions& a) override;

 private:
  void followActiveRow();
  bool tutorial() const { return sceneName == scenes::kTutorial; }
  void findMatchParts();
  void showLoading(bool shown);
  void notSent(NotSent what);
  void hintButton(int type);
  void hintRequest(int type);
  // Marks every key whose letter is in `letters` with `mark` (never lowering a key).
  void markKeys(const std::vector<std::string>& letters, int mark);
  void payForHint(int type);
  // The included-letters (1) or wrong-letters (0) hint: keys, used-up button, sound, price.
  void showLetterHint(const std::vector<std::string>& letters, int type);

  Handle<MatchLink> socket_;
  Handle<wordgame::userInfo> userInfo_;
  Handle<MatchScreen> screen_;
};

}  // namespace wordgame
