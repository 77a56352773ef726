// End to end: hard mode against the real server. The profile's setting is the server's; in a
// solo match a guess that drops a letter found in its place is refused with the server's own
// error, which the notice names; a guess that keeps it is accepted, and the share text says hard
// mode.
#include <gtest/gtest.h>

#include "game/common/match_link.h"
#include "game/hardmode/hard_mode_text.h"
#include "played_match.h"

namespace wordgame::testing {
namespace {

class HardModeEndToEnd : public PlayedMatchTest {};

TEST_F(HardModeEndToEnd, TheSettingIsTheServersAndABrokenGuessIsRefusedWithTheLetterNamed) {
  toMenu();
  ok("tap " + kSafe + "MainPanel/BottomBar/Button_Profile");
  const std::string setting = kSafe + "UI_PlayerStats/HardMode";
  ok("wait text " + setting + "/Label \"حالت سخت: خاموش\" 10 0.05");
  EXPECT_EQ(serverGet("/api/account/preferences")["hardMode"], false);
  ok("tap " + setting);
  ok("wait text " + setting + "/Label \"حالت سخت: روشن\" 10 0.05");
  EXPECT_EQ(serverGet("/api/account/preferences")["hardMode"], true);
  ok("back");
  ok("advance 0.5 0.02");

  const std::string answer = startSolo();
  ASSERT_FALSE(answer.empty());
  const std::u32string target = *utf8::decode(answer);
  // A first guess with a letter in its place, then one that drops it there.
  std::string kept, dropped;
  std::size_t place = 0;
  for (const auto& word : server::CuratedAnswers()) {
    if (word == answer) continue;
    const auto m = marks(word, answer);
    for (std::size_t i = 0; i < 5 && kept.empty(); ++i) {
      if (m[i] == 2) {
        kept = word;
        place = i;
      }
    }
    if (!kept.empty()) break;
  }
  ASSERT_FALSE(kept.empty()) << "no curated word shares a placed letter with " << answer;
  for (const auto& word : server::CuratedAnswers()) {
    if (word != answer && word != kept && (*utf8::decode(word))[place] != target[place]) {
      dropped = word;
      break;
    }
  }
  guess(kept, 1);
  ok("log");
  ok("type " + dropped);
  ok("wait live " + canvas + "/Keyboard/Controls/Submit 5 0.002");
  ok("tap " + canvas + "/Keyboard/Controls/Submit");
  ok("wait live " + canvas + "/UI_HardMode 20 0.002");
  EXPECT_EQ(fieldsOf("GameHandler", "GameHandler")["rowscount"], 1) << "no row is used";
  // The notice names what the server's error named.
  Json refusal;
  const Json lines = ok("log")["lines"];
  for (const auto& line : lines) {
    const std::string text = line.get<std::string>();
    if (text.find(R"("hard_mode")") == std::string::npos) continue;
    const std::size_t open = text.find('{');
    refusal = Json::parse(text.substr(open, text.rfind('}') - open + 1), nullptr, false);
  }
  ASSERT_TRUE(refusal.is_object()) << "the server's hard-mode error was not seen";
  HardModeRefusal named{refusal["letter"].get<std::string>(), refusal.contains("place") ? refusal["place"].get<int>() : -1};
  EXPECT_NE(answer.find(named.letter), std::string::npos) << "the letter is one of the answer's";
  EXPECT_EQ(text(canvas + "/UI_HardMode/Label"), hardmode::refusalNotice(named));
  // A guess that keeps what was found: the answer itself.
  guess(answer, 2);
  ok("wait live " + canvas + "/UI_ResultWin 20 0.002");
  ok("wait value MatchMarks MatchMarks.hardMode true 10 0.02");
  ok("tap " + canvas + "/UI_ResultWin/Card/ShareButton");
  const std::string shared = ok("clipboard")["text"].get<std::string>();
  EXPECT_NE(shared.substr(0, shared.find('\n')).find("حالت سخت"), std::string::npos) << shared;
}

}  // namespace
}  // namespace wordgame::testing
