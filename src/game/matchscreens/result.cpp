#include "game/matchscreens/result.h"

#include "engine/engine.h"
#include "game/common/tutorial_answer.h"

namespace wordgame::matchscreens {
namespace {
constexpr std::string_view kTutorialScene = "Tutorial";
constexpr std::string_view kTutorialController = "Canvas_Tutorial";
}  // namespace

void Result::start() { sceneName = engine().activeSceneName(); }

bool Result::fillTutorial() {
  sceneName = engine().activeSceneName();
  if (sceneName != kTutorialScene) return false;
  ObjectRef controller = engine().find(kTutorialController);
  const auto* tutorial = controller ? controller->get<TutorialAnswer>() : nullptr;
  if (!tutorial) {
    engine().log().line("Result: no tutorial controller on \"Canvas_Tutorial\"");
    return true;
  }
  if (AnswerWord) AnswerWord->text = tutorial->tutorialAnswer();
  return true;
}

void Result::win() { fillTutorial(); }

void Result::Lose(int /*type*/) { fillTutorial(); }

void Result::fields(Fields& f) {
  f("OwnPlayerName", OwnPlayerName);
  f("OwnPlayerAvatar", OwnPlayerAvatar);
  f("RivalPlayerName", RivalPlayerName);
  f("RivalPlayerAvatar", RivalPlayerAvatar);
  f("OwnTryNumber", OwnTryNumber);
  f("RivalTryNumber", RivalTryNumber);
  f("OwnLevel", OwnLevel);
  f("RivalLevel", RivalLevel);
  f("AnswerWord", AnswerWord);
  f("RtlText_CoinNumber", RtlText_CoinNumber);
  f("RtlText_LevelNumberNow", RtlText_LevelNumberNow);
  f("RtlText_LevelNumberNext", RtlText_LevelNumberNext);
  f("slider", slider);
  f("Text_CurrentLevelEffect", Text_CurrentLevelEffect);
  f("sceneName", sceneName);
  f("Dur", Dur);
  f("formulaX", formulaX);
  f("formulaY", formulaY);
}

void Result::actions(Actions& a) {
  a("win", [this] { win(); });
  a("Lose", [this](const ActionArg& type) { Lose(type.asInt()); });
}

}  // namespace wordgame::matchscreens
