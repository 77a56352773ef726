/*
 * Runs the player's side of a board: typing, sending guesses, showing marks and using hints.
 * AddWord and RemoveWord keep Words, KeySelected and the cells of the active row in step; submit
 * sends Words and leaves all three as they are, and SetWordsStatus later colours the row, clears
 * the typed state and moves to the next row. A hint goes from hintButton, which opens a panel, to
 * hintRequest, which asks over the match link, to the Ability_ methods, which apply the outcome
 * and pay. The tutorial uses no link, loading overlay or payment.
 */
#include "game/board/game_handler.h"

#include <algorithm>

#include "common/utf8.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/user_info.h"
#include "game/board/hint_price.h"
#include "game/board/keyboard_key.h"
#include "game/board/ui_panel_ability.h"
#include "game/common/match_link.h"
#include "game/board/local_evaluation.h"
#include "game/board/scroll_follow.h"
#include "game/board/ui_keyboard.h"
#include "game/common/utf8_letters.h"
#include "game/common/member_actions.h"
#include "game/common/persistent_objects.h"

namespace wordgame {
namespace {
// How long the scroll view follows after a letter or a row.
constexpr double kFollowSeconds = 1.5;
}  // namespace

void GameHandler::start() {
  sceneName = engine().activeSceneName();
  findMatchParts();
  audioSource = object().getHandle<wordgame::AudioSource>();
}

// Also run on first use: a button of the screen may be pressed before this component has
// started (its hooks run a frame after it became live), and the profile, the link and the
// match screen are all there by then.
void GameHandler::findMatchParts() {
  if (sceneName.empty()) sceneName = engine().activeSceneName();
  // In the tutorial the link, profile and match screen are not looked up. Elsewhere each is looked
  // up only while it is still null, so repeated calls are cheap and a part not found earlier is
  // tried again.
  if (tutorial()) return;
  if (!socket_) socket_ = findMatchLink(engine());
  if (!userInfo_) {
    userInfo_ = findOnGameManager<wordgame::userInfo>(engine());
  }
  if (!screen_) screen_ = findMatchScreen(engine(), sceneName);
}

void GameHandler::showLoading(bool shown) {
  if (screen_ && screen_->onScreen()) screen_->showLoading(shown);
}

// ChangeFlag is raised by AddWord and SetWordsStatus, so the view is moved only for a while after
// a letter or a marked row.
void GameHandler::update() {
  if (ChangeFlag) followActiveRow();
}

void GameHandler::followActiveRow() {
  const auto target = scrollTargetForRows(rowscount);
  ScrollView* view = wordlist.get();
  if (!target || !view) return;
  const Vec2 next = scrollFollowStep(view->normalizedPosition, *target,
                                     static_cast<float>(engine().time().deltaTime()), speed);
  view->setHorizontalNormalizedPosition(next.x);
  view->setVerticalNormalizedPosition(next.y);
}

// Null when no row can be filled: SetWordsStatus raises ActiveIndex without a limit, so after the
// last row it lies past the end of WordList. Callers must test the result.
WordElement* GameHandler::activeRow() const {
  if (ActiveIndex < 0 || static_cast<std::size_t>(ActiveIndex) >= WordList.size()) return nullptr;
  return WordList[static_cast<std::size_t>(ActiveIndex)].get();
}

void GameHandler::play(const SoundRef& clip) {
  if (clip.empty()) return;
  if (wordgame::AudioSource* source = audioSource.get()) source->playOneShot(clip);
}

void GameHandler::AddWord(const std::string& character, ObjectRef Keyobject) {
  // The key sound plays for a refused letter too.
  play(keySelectedClip);
  WordElement* row = activeRow();
  // A key whose letter is not exactly one well-formed letter (a scene slip) would put Words,
  // KeySelected and the row's cells out of step, so it is refused like a press on a full row.
  const bool oneLetter = codePointOf(character) != 0;
  // The length is counted in letters, not bytes, since a Persian letter takes two bytes in UTF-8.
  // With five letters to a word, the fifth is accepted while the count is 4 and a sixth is
  // refused.
  if (!WaitingMode && row && oneLetter && utf8::count(Words) <= kWordLength - 1) {
    KeySelected.push_back(Keys{std::move(Keyobject), character});
    Words += character;
    row->SetSellsItem(character);
  } else if (WaitingMode || !row) {
    engine().log().line(std::string("GameHandler: letter refused, ") + (WaitingMode ? "waiting for the outcome" : "no row to fill"));
  }
  ChangeFlag = true;
  invoke([this] { DisableChangepos(); }, kFollowSeconds);
}

void GameHandler::RemoveWord() {
  if (WaitingMode || Words.empty()) return;
  if (!KeySelected.empty()) KeySelected.pop_back();
  // Cuts at the first byte of the last letter, so a multi-byte letter goes as a whole: with three
  // two-byte letters, the last byte is at 5, its letter starts at 4, and 4 bytes remain.
  Words.resize(utf8::sequenceStart(Words, Words.size() - 1));
  if (WordElement* row = activeRow()) row->RemoveSellItem();
  play(RemoveKeyClip);
}

// A guess that cannot leave (the link is closed) stays typed on its row, shows no busy overlay
// and plays no sound; the player is told and sends it again once the link is back. Nothing is
// queued: a guess replayed later, unasked, could land in another match.
void GameHandler::submit() {
  if (WaitingMode || SubmitTimeEnd) return;
  findMatchParts();
  const std::string word = toLowerAscii(Words);
  bool sent = false;
  // Once the link holds an answer word, the guess goes out through the after-loss call instead of
  // the normal one.
  if (socket_) sent = socket_->answerWord().empty() ? socket_->sendGuess(word) : socket_->sendGuessAfterLoss(word);
  if (!sent) {
    notSent(NotSent::Guess);
    return;
  }
  // The typed word and its keys stay in place after sending, because SetWordsStatus needs
  // KeySelected to find the keys to mark.
  showLoading(true);
  play(SubmitClip);
}

// Shared by guesses and hint requests. The overlay is taken down before the notice opens, and only
// a screen that is showing gets the notice; the log line is written either way.
void GameHandler::notSent(NotSent what) {
  engine().log().line(std::string("GameHandler: the ") + (what == NotSent::Guess ? "guess" : "hint request") +
                      " was not sent; the match link is closed");
  showLoading(false);
  if (screen_ && screen_->onScreen()) screen_->OpenUI_NotSent(what);
}

// Applies one mark per cell: 2 for correct, 1 for included, 0 for wrong. The key pressed for a
// cell gets the same mark as the cell.
void GameHandler::SetWordsStatus(const RowMarks& marks) {
  if (!tutorial()) showLoading(false);
  WordElement* row = activeRow();
  bool anyCorrect = false;
  for (int i = 0; i < kWordLength; ++i) {
    const int mark = marks.at(static_cast<std::size_t>(i));
    KeyboardKey* key = nullptr;
    // KeySelected is in typing order, so entry i belongs to cell i. With fewer keys than cells, or
    // a key object that is gone, only the cell is coloured.
    if (static_cast<std::size_t>(i) < KeySelected.size() && KeySelected[i].Object) {
      key = KeySelected[i].Object->get<KeyboardKey>();
    }
    switch (mark) {
      case 2:
        anyCorrect = true;
        if (row) row->SetImageCorrect(i);
        break;
      case 1:
        if (row) row->SetImageIncluded(i);
        break;
      case 0:
        if (row) row->SetImageWrong(i);
        break;
      default:
        continue;  // a code that marks nothing leaves cell and key alone
    }
    if (key) key->ApplyMark(mark);
  }
  // Played once for the row, however many letters are correct.
  if (anyCorrect) play(CorrectClip);
  // The typed state must be empty before the next row becomes active, or its first letters would
  // count against the old word's length.
  KeySelected.clear();
  Words.clear();
  ChangeFlag = true;
  ActiveIndex += 1;
  rowscount += 1;
  invoke([this] { DisableChangepos(); }, kFollowSeconds);
}

void GameHandler::ResetRow() {
  if (WordElement* row = activeRow()) {
    // One removal per cell of the row, enough to empty it even when it is full.
    for (std::size_t i = 0; i < row->WordFrames.size(); ++i) row->RemoveSellItem();
  }
  KeySelected.clear();
  Words.clear();
}

// Opens the panel for a hint type without asking for the hint or taking gold. The type is 0 for
// wrong letters, 1 for included and 2 for correct; it also selects the price.
void GameHandler::hintButton(int type) {
  findMatchParts();
  if (WaitingMode || HintTimeEnd || !screen_) return;
  const auto price = hintPrice(engine(), type);
  if (!price || !userInfo_) {
    engine().log().line("GameHandler: no price for hint " + std::to_string(type) + " in this league");
    return;
  }
  // A price equal to the gold held is not enough.
  const bool affordable = userInfo_->Gold > *price;
  const ObjectRef panel = screen_->openHintPanel(affordable);
  if (auto* info = panel ? panel->get<UI_Panel_ability>() : nullptr) info->SetInfo(type);
}

void GameHandler::WrongBtn() { hintButton(0); }
void GameHandler::IncludedBtn() { hintButton(1); }
void GameHandler::CorrectBtn() { hintButton(2); }

// Sends the request only. Gold is taken in payForHint when the hint is applied, so a request that
// could not be sent costs nothing.
void GameHandler::hintRequest(int type) {
  if (WaitingMode || HintTimeEnd) return;
  findMatchParts();
  if (!socket_ || !socket_->requestHint(type)) {
    notSent(NotSent::Hint);
    return;
  }
  showLoading(true);
}

void GameHandler::wrongReq() { hintRequest(0); }
void GameHandler::IncludedWordsReq() { hintRequest(1); }
void GameHandler::Ability_CorrectWordsReq() { hintRequest(2); }

// Goes through the whole keyboard by letter, so every key carrying a listed letter is marked.
void GameHandler::markKeys(const std::vector<std::string>& letters, int mark) {
  for (KeyboardKey* key : keys()) {
    if (std::find(letters.begin(), letters.end(), key->KeyLetter) != letters.end()) key->ApplyMark(mark);
  }
}

// The price is looked up again here instead of being carried over from the panel. Passing it
// negated to addGold makes the gold count down, with the spending sound.
void GameHandler::payForHint(int type) {
  if (tutorial() || !userInfo_) return;
  if (const auto price = hintPrice(engine(), type)) userInfo_->addGold(-*price);
}

void GameHandler::Ability_CorrectWords(const std::string& letter, int index) {
  // Letters typed so far are dropped first, because the revealed letter is about to be put into
  // the row being typed.
  ResetRow();
  if (!tutorial()) showLoading(false);
  markKeys({letter}, 2);
  // The letter goes into the active row and all later ones, so it stays visible for the guesses to
  // come. A negative ActiveIndex is raised to 0 first, as the cast would turn it into a huge
  // number and skip every row.
  for (std::size_t r = static_cast<std::size_t>(std::max(ActiveIndex, 0)); r < WordList.size(); ++r) {
    if (WordElement* row = WordList[r].get()) row->AbilityCorrectWord(letter, index);
  }
  if (wordgame::UI_Keyboard* keyboard = keyboardPanel.get()) keyboard->DisableCorrectAbility();
  play(CorrectClip);
  payForHint(2);
}

// Common part of the included and wrong hints. Only keys are marked: the rows and the word being
// typed stay as they are, unlike in Ability_CorrectWords.
void GameHandler::showLetterHint(const std::vector<std::string>& letters, int type) {
  if (!tutorial()) showLoading(false);
  markKeys(letters, type);  // the hint types are the marks they give
  if (wordgame::UI_Keyboard* keyboard = keyboardPanel.get()) {
    if (type == 1) keyboard->DisableIncludedAbility();
    if (type == 0) keyboard->DisableWrongWordAbility();
  }
  play(type == 1 ? IncludedAbilityClip : WrongAbilityClip);
  payForHint(type);
}

void GameHandler::Ability_IncludedWords(const std::vector<std::string>& IncludedWords) {
  showLetterHint(IncludedWords, 1);
}

void GameHandler::Ability_WrongWords(const std::vector<std::string>& wrongWord) { showLetterHint(wrongWord, 0); }

// Collected anew on each call, in row order. Only direct children of a row are looked at, and
// those without a KeyboardKey are passed over.
std::vector<KeyboardKey*> GameHandler::keys() const {
  std::vector<KeyboardKey*> out;
  for (const ObjectRef& row : KeyBoardRows) {
    if (!row) continue;
    for (const auto& child : row->children()) {
      if (auto* key = child->get<KeyboardKey>()) out.push_back(key);
    }
  }
  return out;
}

void GameHandler::fields(Fields& f) {
  f("wordlist", wordlist);
  f("WordList", WordList);
  f("KeyBoardRows", KeyBoardRows);
  f("Words", Words);
  f("ActiveIndex", ActiveIndex);
  f("UI_Keyboard", keyboardPanel);
  f("keySelectedClip", keySelectedClip);
  f("RemoveKeyClip", RemoveKeyClip);
  f("IncludedAbilityClip", IncludedAbilityClip);
  f("CorrectClip", CorrectClip);
  f("WrongAbilityClip", WrongAbilityClip);
  f("SubmitClip", SubmitClip);
  f("AudioSource", audioSource);
  // This key and "WatingMode" below are spelled differently from their members, so check both
  // spellings when renaming.
  f("DefeatFalg", DefeatFlag);
  f("WatingMode", WaitingMode);
  f("HintTimeEnd", HintTimeEnd);
  f("SubmitTimeEnd", SubmitTimeEnd);
  f("rowscount", rowscount);
  f("speed", speed);
  f("ChangeFlag", ChangeFlag);
  f("sceneName", sceneName);
}

// Only methods that take no argument are bound by name here; AddWord, SetWordsStatus and the
// methods that apply hints need values and are called directly.
void GameHandler::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("RemoveWord", &GameHandler::RemoveWord);
  a("ResetRow", &GameHandler::ResetRow);
  a("DisableChangepos", &GameHandler::DisableChangepos);
  a("submit", &GameHandler::submit);
  a("WrongBtn", &GameHandler::WrongBtn);
  a("IncludedBtn", &GameHandler::IncludedBtn);
  a("CorrectBtn", &GameHandler::CorrectBtn);
  a("wrongReq", &GameHandler::wrongReq);
  a("IncludedWordsReq", &GameHandler::IncludedWordsReq);
  a("Ability_CorrectWordsReq", &GameHandler::Ability_CorrectWordsReq);
}

}  // namespace wordgame
