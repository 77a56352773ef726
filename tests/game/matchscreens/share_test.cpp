// The shared text of a match: the Persian outcome line and the rows as squares, no letters.
#include "game/matchscreens/share_text.h"

#include <gtest/gtest.h>

#include "match_fixture.h"
#include "platform/clipboard.h"

namespace wordgame::matchscreens {
namespace {

TEST(ShareText, OutcomeLineThenOneLineOfSquaresPerRow) {
  const std::vector<Rows> rows{Rows{{0, 1, 0, 0, 2}}, Rows{{2, 2, 2, 2, 2}}};
  EXPECT_EQ(shareText(ShareOutcome::Win, true, rows),
            "مسابقهٔ لیگ کلمه — بردم، با ۲ حدس\n"
            "\u200F⬛🟨⬛⬛🟩\n"
            "\u200F🟩🟩🟩🟩🟩");
  EXPECT_EQ(shareText(ShareOutcome::Loss, false, {}), "بازی تک‌نفرهٔ کلمه — این بار نشد");
  EXPECT_EQ(shareText(ShareOutcome::Draw, true, {Rows{{7, 1}}}), "مسابقهٔ لیگ کلمه — مساوی شد\n\u200F⬛🟨");
}

TEST(ShareText, PersianDigits) {
  EXPECT_EQ(persianDigits(0), "۰");
  EXPECT_EQ(persianDigits(10), "۱۰");
  EXPECT_EQ(persianDigits(-3), "-۳");
}

class ShareTest : public testing::MatchFixture {};

TEST_F(ShareTest, TheShareButtonCopiesTheMatchWithoutItsLetters) {
  MemoryClipboard clipboard;
  engine.provide<Clipboard>(&clipboard);
  link->answer = "سلامت";
  link->own = {Rows{{2, 1, 0, 0, 0}}, Rows{{2, 2, 2, 2, 2}}};
  load("Multiplayer");
  typeLetters({"س", "ل", "ا", "م", "ت"});
  screen().OpenUI_ResultWin();
  tap("UI_ResultWin/Card/ShareButton");
  const std::string text = clipboard.text();
  EXPECT_EQ(text, shareText(ShareOutcome::Win, true, link->own));
  EXPECT_EQ(text.find("سلامت"), std::string::npos);
  // After the outcome line only squares: the guesses' letters are nowhere in the grid.
  std::string grid = text.substr(text.find('\n'));
  for (const char* piece : {"\n", "\u200F", "⬛", "🟨", "🟩"}) {
    for (auto at = grid.find(piece); at != std::string::npos; at = grid.find(piece)) grid.erase(at, std::string(piece).size());
  }
  EXPECT_EQ(grid, "");
}

}  // namespace
}  // namespace wordgame::matchscreens
