/*
 * Fills a result panel from the match link and the profile. Each fill opens with prepare, which
 * refreshes the scene name and the handles that the writing helpers read, and which ends the fill
 * early in the tutorial. A win also starts the experience bar, whose routine then runs frame by
 * frame on its own. start writes the common texts separately through setInfo, and rivalPlaying_
 * carries the rival's state from a fill to a start that comes after it.
 */
#include "game/matchscreens/result.h"

#include "engine/engine.h"
#include "engine/fields.h"
#include "game/backend/user_info.h"
#include "game/common/match_link.h"
#include "game/common/tutorial_answer.h"
#include "game/matchscreens/header_parts.h"
#include "game/common/avatar.h"
#include "game/common/game_constants.h"
#include "game/common/member_actions.h"

namespace wordgame::matchscreens {
namespace {
constexpr std::string_view kTutorialController = "Canvas_Tutorial";
// The level-up effect restarts this animation state.
constexpr const char* kLevelUpState = "0";
constexpr double kLevelUpPauseSeconds = 0.6;
}  // namespace

// The result is not capped: 150 of 100 gives 1.5. fillRoutine takes a bar at 1 or more as a level
// gained.
float barFraction(int xp, int need) {
  if (need <= 0) return 1.0f;
  return static_cast<float>(xp) * 100.0f / static_cast<float>(need) / 100.0f;
}

// With formulaX 50 and formulaY 100, level 3 needs 250. A sum above the int range is held at its
// maximum, and a negative one becomes 0, which barFraction shows as a full bar.
int Result::need(int level) const {
  // Widened so hostile settings cannot overflow; the bar treats anything unusable as full.
  const long long value = static_cast<long long>(formulaX) * level + formulaY;
  if (value > 2147483647LL) return 2147483647;
  if (value < 0) return 0;
  return static_cast<int>(value);
}

bool Result::prepare() {
  sceneName = engine().activeSceneName();
  if (sceneName == scenes::kTutorial) {
    ObjectRef controller = engine().find(kTutorialController);
    const auto* tutorial = controller ? controller->get<TutorialAnswer>() : nullptr;
    if (!tutorial) {
      engine().log().line("Result: no tutorial controller on \"Canvas_Tutorial\"");
    } else {
      writeText(AnswerWord, tutorial->tutorialAnswer());
    }
    // False also when no controller was found, so the caller skips the match fill either way.
    return false;
  }
  // A fill can come before start, so it looks the handles up itself and does not count on those
  // start sets.
  profile_ = findProfile(engine());
  link_ = findMatchLink(engine());
  return true;
}

void Result::start() {
  sceneName = engine().activeSceneName();
  if (sceneName == scenes::kTutorial) return;
  profile_ = findProfile(engine());
  link_ = findMatchLink(engine());
  setInfo();
}

void Result::setInfo() {
  // Without a link the rival is a default record and both counts of tries below are written as 0.
  const MatchRival rival = link_ ? link_->rival() : MatchRival{};
  if (profile_) writeText(OwnPlayerName, profile_->Displayname);
  if (multiplayer()) writeText(RivalPlayerName, rival.Displayname);
  if (OwnTryNumber) {
    writeText(OwnTryNumber, std::to_string(link_ ? link_->ownRows().size() : 0));
    if (multiplayer()) {
      writeText(RivalTryNumber, rivalPlaying_ ? std::string("؟") : std::to_string(link_ ? link_->rivalRows().size() : 0));
    }
  }
  if (profile_) writeText(OwnLevel, std::to_string(profile_->level));
  if (multiplayer()) writeText(RivalLevel, std::to_string(rival.level));
}

void Result::writeAnswer() { writeText(AnswerWord, link_ ? link_->answerWord() : std::string()); }

void Result::showAvatars(AvatarFrame own, AvatarFrame rival) {
  // Without a profile, or for the rival without a link, the view gets avatar 0.
  showAvatar(OwnPlayerAvatar, profile_ ? profile_->Avatar : 0, own);
  if (multiplayer()) showAvatar(RivalPlayerAvatar, link_ ? link_->rival().Avatar : 0, rival);
}

void Result::win() {
  if (!prepare()) return;
  // Cleared so that a setInfo after this fill writes the rival's number of tries and not the
  // question mark.
  rivalPlaying_ = false;
  // need works from these two members, so they have to be copied before BarProgress is called at
  // the end.
  if (profile_) {
    formulaX = profile_->formulaX;
    formulaY = profile_->formulaY;
  }
  writeAnswer();
  showAvatars(AvatarFrame::Winner, AvatarFrame::Loser);
  if (profile_ && link_) {
    const int league = link_->activeLeagueIndex();
    const auto& prizes = profile_->LeaguesWinnerGold;
    // When the league has no prize in the list, the coin text keeps what it showed and the log
    // names the league.
    if (league >= 0 && static_cast<std::size_t>(league) < prizes.size()) {
      writeText(RtlText_CoinNumber, std::to_string(prizes[static_cast<std::size_t>(league)]));
    } else {
      engine().log().line("Result: no winner's gold for league " + std::to_string(league));
    }
  }
  const LevelProgress p = link_ ? link_->levels() : LevelProgress{};
  BarProgress(p.CurrentLevel, p.NextLevel, p.CurrentXp, p.NextXp);
}

void Result::Lose(int type) {
  if (!prepare()) return;
  rivalPlaying_ = false;
  if (type == 0) writeAnswer();  // with 1 the player may still guess for the word
  showAvatars(AvatarFrame::Loser, AvatarFrame::Winner);
}

void Result::Draw() {
  if (!prepare()) return;
  rivalPlaying_ = false;
  writeAnswer();
  showAvatars(AvatarFrame::Unchanged, AvatarFrame::Unchanged);
}

void Result::ResultNoMoreTries() { Draw(); }

// The rival is still playing: "؟" stands for the rival's rows, also when the panel's own start
// fills the common texts a frame later.
void Result::ResultFindWord() {
  // Draw refreshes sceneName and clears rivalPlaying_, so the scene test and the setting of the
  // flag have to come after it.
  Draw();
  if (sceneName == scenes::kTutorial || !multiplayer()) return;
  rivalPlaying_ = true;
  writeText(RivalTryNumber, "؟");
}

void Result::WinAfterLoss() {
  if (!prepare()) return;
  rivalPlaying_ = false;
  writeAnswer();
  showAvatars(AvatarFrame::Loser, AvatarFrame::Winner);
  // setInfo runs from start, so a count it wrote earlier can lack rows added since; the own count
  // is written again here.
  writeText(OwnTryNumber, std::to_string(link_ ? link_->ownRows().size() : 0));
}

void Result::BarProgress(int CurrentLevel, int NextLevel, int CurrentXp, int NextXp) {
  const float from = barFraction(CurrentXp, need(CurrentLevel));
  if (Slider* bar = slider.get()) bar->setValue(from);
  // A second call replaces the animation still running; otherwise two routines would write to the
  // same slider.
  if (bar_) stopRoutine(bar_);
  const bool sameLevel = NextLevel == CurrentLevel;
  // Within one level the first stage is also the last. Otherwise it fills to 1 and fillRoutine
  // goes on: from level 3 with 40 of 100 to level 5, the stages run 0.4 to 1 at level 3, 0 to 1 at
  // level 4, then 0 to the share of NextXp at level 5.
  const float to = sameLevel ? barFraction(NextXp, need(CurrentLevel)) : 1.0f;
  bar_ = startRoutine([this, from, to, CurrentLevel, NextLevel, NextXp, sameLevel] {
    return fillRoutine(from, to, Dur, CurrentLevel, sameLevel ? CurrentLevel : NextLevel, NextXp,
                       sameLevel);
  });
}

// The stages run one after another in this one routine (a stage's follow-up reuses it rather
// than nesting a new one), so the bar stops with its component and many levels cost no memory.
Routine Result::fillRoutine(float Currentxp, float target, float duration, int currentLevel,
                            int targetLevel, int NextXp, bool finish) {
  for (;;) {
    writeText(RtlText_LevelNumberNow, std::to_string(currentLevel));
    writeText(RtlText_LevelNumberNext, std::to_string(currentLevel + 1));
    const float start = Currentxp;
    const float diff = target - start;
    float elapsed = 0;
    bool stepped = false;
    while (elapsed < duration) {
      elapsed += static_cast<float>(engine().time().deltaTime());
      // elapsed grows before the write, so the last step lands on or past the target and not short
      // of it: with a duration of 1 and frames of 0.3 s the factors are 0.3, 0.6, 0.9 and 1.2. The
      // test for a full bar below relies on this.
      if (Slider* bar = slider.get()) bar->setValue(start + elapsed / duration * diff);
      stepped = true;
      co_await nextFrame();
    }
    // A stage always takes a frame, so a zero duration with many levels cannot hold up a frame.
    if (!stepped) co_await nextFrame();
    const Slider* bar = slider.get();
    // The slider's own value decides, so a final stage that reaches 1 also raises the level and
    // shows the effect before the routine ends.
    const bool levelledUp = bar && bar->value >= 1.0f;
    if (levelledUp) {
      currentLevel += 1;
      showLevelUp(currentLevel);
    }
    if (finish) co_return;
    // The full bar and the new level stay in view a moment before the next stage empties it.
    if (levelledUp) co_await seconds(kLevelUpPauseSeconds);
    Currentxp = 0;
    duration = Dur;
    // currentLevel already includes the level just gained. At the target level one last stage
    // fills to NextXp; below it another full stage follows; a target under the current level ends
    // the routine.
    if (targetLevel == currentLevel) {
      target = barFraction(NextXp, need(targetLevel));
      finish = true;
    } else if (targetLevel > currentLevel) {
      target = 1;
    } else {
      co_return;
    }
  }
}

void Result::showLevelUp(int level) {
  Text* effect = Text_CurrentLevelEffect.get();
  if (!effect) return;
  effect->text = std::to_string(level);
  Object& holder = effect->object();
  // The object is switched on before its animation and sound are started; either of the two may be
  // absent.
  holder.setActive(true);
  if (auto* animator = holder.get<Animator>()) animator->play(kLevelUpState);
  if (auto* sound = holder.get<AudioSource>()) sound->play();
}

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
  // A value given here does not last, since start and prepare overwrite it; win does the same to
  // formulaX and formulaY when there is a profile.
  f("sceneName", sceneName);
  f("Dur", Dur);
  f("formulaX", formulaX);
  f("formulaY", formulaY);
}

// Only the fills can be called by name; setInfo and BarProgress are reached through start and win.
void Result::actions(Actions& actions) {
  MemberActions a(actions, this);
  a("win", &Result::win);
  a("Lose", &Result::Lose);
  a("Draw", &Result::Draw);
  a("ResultNoMoreTries", &Result::ResultNoMoreTries);
  a("ResultFindWord", &Result::ResultFindWord);
  a("WinAfterLoss", &Result::WinAfterLoss);
}

}  // namespace wordgame::matchscreens
