/*
 * Joins the share text from its arguments alone, with no state kept between calls. shareText
 * writes the title and the count, takes the sentence from outcomeLine and then turns the codes of
 * each row into squares.
 */
#include "game/matchscreens/share_text.h"

namespace wordgame::matchscreens {
namespace {
constexpr const char* kGameName = "واژه‌یاب";
constexpr long long kRowsInAMatch = 10;
constexpr const char* kRightToLeftMark = "\u200F";
constexpr const char* kWrong = "\u2B1B";  // black square

struct Squares {
  const char* correct;
  const char* included;
};
constexpr Squares kNormal{"\U0001F7E9", "\U0001F7E8"};        // green, yellow
constexpr Squares kHighContrast{"\U0001F7E7", "\U0001F7E6"};  // orange, blue

std::string outcomeLine(ShareOutcome outcome, std::size_t rows) {
  const std::string tries = persianDigits(static_cast<long long>(rows));
  switch (outcome) {
    case ShareOutcome::Win: return "بردم، با " + tries + " حدس";
    case ShareOutcome::FoundWord: return "کلمه را با " + tries + " حدس پیدا کردم";
    case ShareOutcome::LossThenFound: return "باختم، ولی بعد کلمه را با " + tries + " حدس پیدا کردم";
    case ShareOutcome::Draw: return "مساوی شد";
    case ShareOutcome::NoMoreTries: return "حدس‌هایم تمام شد";
    // Loss shares the return below the switch with any value outside the enum.
    case ShareOutcome::Loss: break;
  }
  return "باختم";
}
}  // namespace

std::string persianDigits(long long n) {
  static const char* const digits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  std::string plain = std::to_string(n < 0 ? -n : n);
  // The sign is written apart because the table has no entry for it: -12 gives "-" and then ۱۲.
  std::string out = n < 0 ? "-" : "";
  for (char c : plain) out += digits[c - '0'];
  return out;
}

std::string shareText(const ShareFacts& facts, const std::vector<RowMarks>& rows) {
  std::string text = kGameName;
  // The daily word takes precedence: with dailyDay above 0 the league flag has no effect on the
  // title.
  if (facts.dailyDay > 0) text += " — واژهٔ روز " + persianDigits(facts.dailyDay) + " — ";
  else text += facts.league ? " — مسابقهٔ لیگ — " : " — بازی تک‌نفره — ";
  // Four rows give ۴/۱۰.
  text += persianDigits(static_cast<long long>(rows.size())) + "/" + persianDigits(kRowsInAMatch);
  if (facts.hardMode) text += " — حالت سخت";
  text += "\n" + outcomeLine(facts.outcome, rows.size());
  const Squares& squares = facts.highContrast ? kHighContrast : kNormal;
  for (const RowMarks& row : rows) {
    text += "\n";
    text += kRightToLeftMark;
    // The codes 2, 1, 0, 0, 2 give green, yellow, black, black, green in the normal colours.
    for (int mark : row.codes()) text += mark == 2 ? squares.correct : mark == 1 ? squares.included : kWrong;
  }
  return text;
}

}  // namespace wordgame::matchscreens
