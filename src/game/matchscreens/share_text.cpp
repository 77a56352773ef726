/*
 * Builds the shared message as a headline, chosen by match kind and outcome, followed by one line
 * of squares per row. The headline's guess count is the number of rows passed in, so it agrees
 * with the grid below it.
 */
#include "game/matchscreens/share_text.h"

namespace wordgame::matchscreens {
namespace {
constexpr const char* kRightToLeftMark = "\u200F";
constexpr const char* kCorrect = "\U0001F7E9";   // green square
constexpr const char* kIncluded = "\U0001F7E8";  // yellow square
constexpr const char* kWrong = "\u2B1B";         // black square

std::string outcomeLine(ShareOutcome outcome, std::size_t rows) {
  const std::string tries = persianDigits(static_cast<long long>(rows));
  switch (outcome) {
    case ShareOutcome::Win: return "بردم، با " + tries + " حدس";
    case ShareOutcome::FoundWord: return "کلمه را با " + tries + " حدس پیدا کردم";
    case ShareOutcome::Draw: return "مساوی شد";
    case ShareOutcome::NoMoreTries: return "حدس‌هایم تمام شد";
    case ShareOutcome::Loss: break;
  }
  // Loss leaves the switch by break and ends here, as would a value outside the enum.
  return "این بار نشد";
}
}  // namespace

std::string persianDigits(long long n) {
  static const char* const digits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  std::string plain = std::to_string(n < 0 ? -n : n);
  std::string out = n < 0 ? "-" : "";
  // The sign is kept apart so that each character is a plain digit and indexes the table: -12
  // gives "-", then entries 1 and 2.
  for (char c : plain) out += digits[c - '0'];
  return out;
}

std::string shareText(ShareOutcome outcome, bool league, const std::vector<Rows>& rows) {
  std::string text = league ? "مسابقهٔ لیگ کلمه — " : "بازی تک‌نفرهٔ کلمه — ";
  text += outcomeLine(outcome, rows.size());
  for (const Rows& row : rows) {
    // The break goes before each row, so the text has no trailing newline and is just the headline
    // when there are no rows.
    text += "\n";
    text += kRightToLeftMark;
    for (int mark : row.Row) text += mark == 2 ? kCorrect : mark == 1 ? kIncluded : kWrong;
  }
  return text;
}

}  // namespace wordgame::matchscreens
