// The shared text of a match: the Persian outcome line and the rows as squares, no letters.
#include "game/matchscreens/share_text.h"

#include <gtest/gtest.h>

#include "match_fixture.h"
#include "platform/clipboard.h"

namespace wordgame::matchscreens {
namespace {

TEST(ShareText, NameKindCountThenTheOutcomeAndOneLineOfSquaresPerRow) {
  // Marks 0, 1 and 2 become the black, yellow and green squares. The count before the slash is the
  // number of rows, here 2.
  const std::vector<RowMarks> rows{RowMarks{0, 1, 0, 0, 2}, RowMarks{2, 2, 2, 2, 2}};
  EXPECT_EQ(shareText({ShareOutcome::Win, true, false}, rows),
            "واژه‌یاب — مسابقهٔ لیگ — ۲/۱۰\n"
            "بردم، با ۲ حدس\n"
            "\u200F⬛🟨⬛⬛🟩\n"
            "\u200F🟩🟩🟩🟩🟩");
  // Without rows the text ends at the outcome line, with no line break after it.
  EXPECT_EQ(shareText({ShareOutcome::Loss, false, false}, {}), "واژه‌یاب — بازی تک‌نفره — ۰/۱۰\nباختم");
  // A mark outside 0 to 2, here 7, is drawn as a black square, and a row of two marks gives two
  // squares. The leading U+200F makes the line run right to left, since the squares have no
  // direction of their own.
  EXPECT_EQ(shareText({ShareOutcome::Draw, true, false}, {RowMarks{7, 1}}),
            "واژه‌یاب — مسابقهٔ لیگ — ۱/۱۰\nمساوی شد\n\u200F⬛🟨");
  EXPECT_EQ(shareText({ShareOutcome::LossThenFound, true, false}, rows),
            "واژه‌یاب — مسابقهٔ لیگ — ۲/۱۰\nباختم، ولی بعد کلمه را با ۲ حدس پیدا کردم\n\u200F⬛🟨⬛⬛🟩\n\u200F🟩🟩🟩🟩🟩");
}

TEST(ShareText, HighContrastSharesTheColoursThePlayerSaw) {
  // High contrast swaps the squares for marks 1 and 2 to blue and orange; mark 0 stays black.
  EXPECT_EQ(shareText({ShareOutcome::Win, true, true}, {RowMarks{0, 1, 2, 2, 2}}),
            "واژه‌یاب — مسابقهٔ لیگ — ۱/۱۰\nبردم، با ۱ حدس\n\u200F⬛🟦🟧🟧🟧");
}

TEST(ShareText, PersianDigits) {
  EXPECT_EQ(persianDigits(0), "۰");
  EXPECT_EQ(persianDigits(10), "۱۰");
  // The minus sign stays as it is; the digits alone are replaced.
  EXPECT_EQ(persianDigits(-3), "-۳");
}

class ShareTest : public testing::MatchFixture {};

TEST_F(ShareTest, TheShareButtonCopiesTheMatchWithoutItsLetters) {
  MemoryClipboard clipboard;
  engine.provide<Clipboard>(&clipboard);
  link->answer = "سلامت";
  link->own = {RowMarks{2, 1, 0, 0, 0}, RowMarks{2, 2, 2, 2, 2}};
  load("Multiplayer");
  // Puts the real letters on the board, so that the checks below would notice them in the shared
  // text.
  typeLetters({"س", "ل", "ا", "م", "ت"});
  screen().OpenUI_ResultWin();
  tap("UI_ResultWin/Card/ShareButton");
  const std::string text = clipboard.text();
  EXPECT_EQ(text, shareText({ShareOutcome::Win, true, false}, link->own));
  EXPECT_EQ(text.find("سلامت"), std::string::npos);
  // After the outcome line only squares: the guesses' letters are nowhere in the grid.
  std::string grid = text.substr(text.find('\n'));
  // The grid starts with the line break before the outcome line, so the search begins at 1 to find
  // the one after it.
  grid = grid.substr(grid.find('\n', 1));  // past the outcome line
  for (const char* piece : {"\n", "\u200F", "⬛", "🟨", "🟩"}) {
    // Each piece is several bytes long in UTF-8 except the line break, so its byte size is erased,
    // not one character. Anything left at the end is something other than a square or a line mark.
    for (auto at = grid.find(piece); at != std::string::npos; at = grid.find(piece)) grid.erase(at, std::string(piece).size());
  }
  EXPECT_EQ(grid, "");
}

TEST_F(ShareTest, ALeagueLossStaysALossWhenThePlayerGuessesOnAndFindsTheWord) {
  MemoryClipboard clipboard;
  engine.provide<Clipboard>(&clipboard);
  // Three rows, the last one all 2: the word is found on the third guess, after the match was
  // already lost.
  link->own = {RowMarks{0, 0, 1, 0, 0}, RowMarks{2, 1, 0, 0, 0}, RowMarks{2, 2, 2, 2, 2}};
  load("Multiplayer");
  screen().OpenUI_ResultLose2();
  tap("UI_ResultLose2/Card/GuessOnButton");
  step(0.4);
  screen().OpenUI_ResultLoseFindWord();
  tap("UI_ResultLoseFindWord/Card/ShareButton");
  EXPECT_EQ(clipboard.text(), shareText({ShareOutcome::LossThenFound, true, false}, link->own));
  // Looks for the word for "lost" directly, because the comparison above would also pass if
  // shareText itself dropped the loss.
  EXPECT_NE(clipboard.text().find("باختم"), std::string::npos);

  engine.screen().highContrast = true;  // the window's setting, read when sharing
  // The panel is not opened again: the second tap alone has to pick up the new setting and replace
  // the clipboard's text.
  tap("UI_ResultLoseFindWord/Card/ShareButton");
  EXPECT_EQ(clipboard.text(), shareText({ShareOutcome::LossThenFound, true, true}, link->own));
}

}  // namespace
}  // namespace wordgame::matchscreens
