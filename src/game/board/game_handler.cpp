#include "game/board/game_handler.h"

#include "engine/engine.h"
#include "game/board/keyboard_key.h"
#include "game/board/local_evaluation.h"
#include "game/board/scroll_follow.h"
#include "game/board/ui_keyboard.h"
#include "game/common/utf8_letters.h"

namespace wordgame {
namespace {
// How long the scroll view follows after a letter or a row.
constexpr double kFollowSeconds = 1.5;
}  // namespace

void GameHandler::start() {
  sceneName = engine().activeSceneName();
  AudioSource = object().getHandle<wordgame::AudioSource>();
}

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

WordElement* GameHandler::activeRow() const {
  if (ActiveIndex < 0 || static_cast<std::size_t>(ActiveIndex) >= WordList.size()) return nullptr;
  return WordList[static_cast<std::size_t>(ActiveIndex)].get();
}

void GameHandler::play(const SoundRef& clip) {
  if (clip.empty()) return;
  if (wordgame::AudioSource* source = AudioSource.get()) source->playOneShot(clip);
}

void GameHandler::AddWord(const std::string& character, ObjectRef Keyobject) {
  play(keySelectedClip);
  WordElement* row = activeRow();
  // A key whose letter is not exactly one well-formed letter (a scene slip) would put Words,
  // KeySelected and the row's cells out of step, so it is refused like a press on a full row.
  const bool oneLetter = codePointOf(character) != 0;
  if (!WatingMode && row && oneLetter && letterCount(Words) <= kWordLength - 1) {
    KeySelected.push_back(Keys{std::move(Keyobject), character});
    Words += character;
    row->SetSellsItem(character);
  }
  ChangeFlag = true;
  invoke([this] { DisableChangepos(); }, kFollowSeconds);
}

void GameHandler::RemoveWord() {
  if (WatingMode || Words.empty()) return;
  if (!KeySelected.empty()) KeySelected.pop_back();
  Words = withoutLastLetter(Words);
  if (WordElement* row = activeRow()) row->RemoveSellItem();
  play(RemoveKeyClip);
}

void GameHandler::SetWordsStatus(int elTy1, int elTy2, int elTy3, int elTy4, int elTy5) {
  const int marks[kWordLength] = {elTy1, elTy2, elTy3, elTy4, elTy5};
  WordElement* row = activeRow();
  bool anyCorrect = false;
  for (int i = 0; i < kWordLength; ++i) {
    const int mark = marks[i];
    KeyboardKey* key = nullptr;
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
  if (anyCorrect) play(CorrectClip);
  KeySelected.clear();
  Words.clear();
  ChangeFlag = true;
  ActiveIndex += 1;
  rowscount += 1;
  invoke([this] { DisableChangepos(); }, kFollowSeconds);
}

void GameHandler::ResetRow() {
  if (WordElement* row = activeRow()) {
    for (std::size_t i = 0; i < row->WordFrames.size(); ++i) row->RemoveSellItem();
  }
  KeySelected.clear();
  Words.clear();
}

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
  f("UI_Keyboard", UI_Keyboard);
  f("keySelectedClip", keySelectedClip);
  f("RemoveKeyClip", RemoveKeyClip);
  f("IncludedAbilityClip", IncludedAbilityClip);
  f("CorrectClip", CorrectClip);
  f("WrongAbilityClip", WrongAbilityClip);
  f("SubmitClip", SubmitClip);
  f("AudioSource", AudioSource);
  f("DefeatFalg", DefeatFalg);
  f("WatingMode", WatingMode);
  f("HintTimeEnd", HintTimeEnd);
  f("SubmitTimeEnd", SubmitTimeEnd);
  f("rowscount", rowscount);
  f("speed", speed);
  f("ChangeFlag", ChangeFlag);
  f("sceneName", sceneName);
}

void GameHandler::actions(Actions& a) {
  a("RemoveWord", [this] { RemoveWord(); });
  a("ResetRow", [this] { ResetRow(); });
  a("DisableChangepos", [this] { DisableChangepos(); });
}

}  // namespace wordgame
