/*
 * Polls the GameHandler each frame and shows one of two submit objects according to how many
 * letters its active row holds; delete is passed on to the same handler. Prices are written at
 * start outside the tutorial, and again whenever SetHintsPrice is called. Using up a hint is
 * one-way here: no method brings its button back.
 */
#include "game/board/ui_keyboard.h"

#include "common/utf8.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "game/board/game_handler.h"
#include "game/board/hint_price.h"
#include "game/board/local_evaluation.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"

namespace wordgame {

void UI_Keyboard::start() {
  // Without a GameHandler object in the scene, GH keeps the value it already had.
  if (ObjectRef handler = engine().find("GameHandler")) GH = handler->getHandle<GameHandler>();
  sceneName = engine().activeSceneName();
  // The tutorial's hints are free, so its price labels are left alone.
  if (sceneName != scenes::kTutorial) SetHintsPrice();
}

void UI_Keyboard::SetHintsPrice() {
  // The number beside each label is the hint type that hintPrice expects: 2 correct, 1 included, 0
  // wrong.
  const std::pair<Handle<Text>*, int> texts[] = {
      {&CorrectHintPrice, 2}, {&IncludedHintPrice, 1}, {&WrongHintPrice, 0}};
  for (const auto& [text, type] : texts) {
    const auto price = hintPrice(engine(), type);
    // With no price available the label keeps its present text.
    if (price && text->get()) (*text)->text = std::to_string(*price);
  }
}

namespace {
void useUp(const ObjectRef& button, const ObjectRef& usedImage) {
  if (button) button->setActive(false);
  if (usedImage) usedImage->setActive(true);
}
}  // namespace

void UI_Keyboard::DisableWrongWordAbility() { useUp(Button_Ability_WrongWords, Image_Notactive_WrongWords); }
void UI_Keyboard::DisableIncludedAbility() { useUp(Button_Ability_IncludedWords, Image_Notactive_IncludedWords); }
void UI_Keyboard::DisableCorrectAbility() { useUp(Button_Ability_CorrectWords, Image_Notactive_CorrectWords); }

void UI_Keyboard::update() {
  GameHandler* handler = GH.get();
  if (!handler) return;
  // Counts letters, not bytes: a Persian letter takes two bytes in UTF-8, so three letters would
  // already give a size() of 6 and pass the test. Four letters give 4 > 4, false; five give true.
  const bool full = utf8::count(handler->Words) > kWordLength - 1;
  // Setting the state only when it differs avoids a setActive call every frame.
  if (Button_Submit && Button_Submit->activeSelf() != full) Button_Submit->setActive(full);
  if (Button_Submit_NotActive && Button_Submit_NotActive->activeSelf() == full) {
    Button_Submit_NotActive->setActive(!full);
  }
}

void UI_Keyboard::Remove() {
  if (GameHandler* handler = GH.get()) handler->RemoveWord();
}

void UI_Keyboard::fields(Fields& f) {
  // Some names here are spelled unlike their members, such as "Button_Submitte" and
  // "InCludedHintPrice"; they are the scene's keys and must not be tidied.
  f("Button_Submitte", Button_Submit);
  f("Button_Submitte_NotActive", Button_Submit_NotActive);
  f("Image_Notactive_WrongWords", Image_Notactive_WrongWords);
  f("Image_Notactive_IncludedWords", Image_Notactive_IncludedWords);
  f("Image_Notactive_CorrectWords", Image_Notactive_CorrectWords);
  f("Button_Ability_WrongWords", Button_Ability_WrongWords);
  f("Button_Ability_CorrectWords", Button_Ability_CorrectWords);
  f("Button_Ability_IncludedWords", Button_Ability_IncludedWords);
  f("CorrectHintPrice", CorrectHintPrice);
  f("InCludedHintPrice", IncludedHintPrice);
  f("WrongHintPrice", WrongHintPrice);
  f("GH", GH);
  f("sceneName", sceneName);
}

void UI_Keyboard::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("Remove", &UI_Keyboard::Remove);
  a("SetHintsPrice", &UI_Keyboard::SetHintsPrice);
  a("DisableWrongWordAbility", &UI_Keyboard::DisableWrongWordAbility);
  a("DisableIncludedAbility", &UI_Keyboard::DisableIncludedAbility);
  a("DisableCorrectAbility", &UI_Keyboard::DisableCorrectAbility);
}

}  // namespace wordgame
