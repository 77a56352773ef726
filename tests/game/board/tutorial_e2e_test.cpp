// The tutorial played on the real wordgame binary through the control protocol: a win after
// three wrong guesses, and a loss at the tenth row. Every guess is checked against the local
// evaluation: cell looks and letters, key marks, the instruction panels, the result panel with
// the answer and "TotPas" in the stored preferences.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "game/board/keyboard_layout.h"
#include "game/board/local_evaluation.h"
#include "game/common/letter_status.h"
#include "game/common/utf8_letters.h"
#include "support/control_client.h"

namespace wordgame::testing {
namespace {

using nlohmann::json;

const std::string kCanvas = "Canvas_Tutorial";
const std::string kPanels = kCanvas + "/UI_Tutorials/";
// The row number is appended by the caller and starts at 0 here, while the keyboard's rows start
// at Row1.
const std::string kRows = kCanvas + "/Board/WordList/Content/Row";

// Text that cannot be split gives an empty list, which startTutorial's check for five letters
// reports when the answer is at fault.
std::vector<std::string> lettersOf(const std::string& word) {
  auto split = splitLetters(word);
  return split.ok() ? split.value() : std::vector<std::string>{};
}

// The result points into `node`, so it is valid only as long as the caller keeps that snapshot.
// The first component of the type wins, and nullptr means there is none.
const json* componentOf(const json& node, const std::string& type) {
  if (!node.contains("components")) return nullptr;
  for (const json& c : node["components"]) {
    if (c.value("type", "") == type) return &c;
  }
  return nullptr;
}

// Looks at direct children only and, like componentOf, returns a pointer into `node`. Snapshots
// leave out objects that are not live, so nullptr can mean hidden as well as absent.
const json* childOf(const json& node, const std::string& name) {
  if (!node.contains("children")) return nullptr;
  for (const json& c : node["children"]) {
    if (c.value("name", "") == name) return &c;
  }
  return nullptr;
}

// Owns one game process for one test. The clock is manual, so game time moves through the commands
// sent here, and the fixed seed makes the drawn answer repeatable. The destructor asks the process
// to quit.
class TutorialSession {
 public:
  explicit TutorialSession(int seed) {
    std::string error;
    client_ = ControlClient::start({"--control", "stdio", "--clock", "manual", "--scene", "Tutorial", "--seed",
                                    std::to_string(seed)},
                                   {}, &error);
    // A constructor cannot stop the test, so a failed start is only recorded here. Tests must
    // assert running() before anything else, because the other methods use client_ without
    // checking it.
    EXPECT_TRUE(client_) << error;
  }
  ~TutorialSession() {
    if (client_) client_->send("quit");
  }

  bool running() const { return client_ != nullptr; }
  ControlClient& client() { return *client_; }

  // A refused command fails the test but does not end it. The reply is handed back so that callers
  // can read values from it.
  json ok(const std::string& command) {
    json reply = client_->send(command);
    EXPECT_TRUE(reply.value("ok", false)) << command << " -> " << reply.dump() << "\n" << client_->stderrText();
    return reply;
  }
  json snapshot(const std::string& path) { return ok("snapshot " + path)["snapshot"]; }
  // Uses send() instead of ok() because "not live" is a normal answer here and must not fail the
  // test. An error reply also reads as false.
  bool live(const std::string& path) {
    json reply = client_->send("expect " + path + " live true");
    return reply.value("ok", false);
  }
  json fieldsOf(const std::string& path, const std::string& type) {
    const json node = snapshot(path);
    const json* c = componentOf(node, type);
    EXPECT_NE(c, nullptr) << path << " has no " << type;
    // The fields are returned by value, since `c` points into the local snapshot that ends with
    // this method.
    return c ? (*c)["fields"] : json::object();
  }

  // Finds the letter in the layout table and builds the key's path from its place there. Rows
  // count from 1 and keys from 0, so the third letter of the first row is Row1/Key2.
  void tapKey(const std::string& letter) {
    const auto& rows = persianKeyboardRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t j = 0; j < rows[r].size(); ++j) {
        if (rows[r][j] == letter) {
          ok("tap " + kCanvas + "/Keyboard/Row" + std::to_string(r + 1) + "/Key" + std::to_string(j));
          return;
        }
      }
    }
    ADD_FAILURE() << "no key for " << letter;
  }
  void guess(const std::string& word) {
    for (const std::string& letter : lettersOf(word)) tapKey(letter);
    ok("tap " + kCanvas + "/Keyboard/Controls/Submit");
  }
  // Closes an open instruction panel with its button and lets the closing tween end.
  void closePanel(const std::string& panel) {
    ok("tap " + kPanels + panel + "/Card/OkButton");
    // Just over the one second that the closing tween takes, so the panel must be gone at the next
    // check.
    ok("advance 1.1");
    EXPECT_FALSE(live(kPanels + panel));
  }

 private:
  std::unique_ptr<ControlClient> client_;
};

// What the board should show: each evaluated row's marks and each letter's best mark.
class ExpectedBoard {
 public:
  // A test calls evaluate() for the marks of a guess, plays the guess, then calls apply() before
  // comparing keys. known_ carries over from one evaluation to the next, so guesses must be
  // evaluated in the order they are played, once each.
  explicit ExpectedBoard(std::string answer) : answer_(std::move(answer)) {}

  std::array<int, 5> evaluate(const std::string& guess) {
    if (guess == answer_) return {2, 2, 2, 2, 2};
    return evaluateGuess(lettersOf(answer_), lettersOf(guess), known_).marks;
  }
  void apply(const std::string& guess, const std::array<int, 5>& marks) {
    const auto letters = lettersOf(guess);
    for (std::size_t i = 0; i < 5; ++i) {
      // The first mark of a letter is stored as it is, and later ones are combined through
      // keyMarkAfter. This also covers a letter that occurs twice in one guess: its second mark
      // meets the one stored a moment earlier.
      auto [it, fresh] = keys_.try_emplace(letters[i], marks[i]);
      if (!fresh) it->second = keyMarkAfter(it->second, marks[i]);
    }
  }
  // The mark of a key, or nullopt for a key no guess has marked.
  std::optional<int> key(const std::string& letter) const {
    auto it = keys_.find(letter);
    return it == keys_.end() ? std::nullopt : std::optional<int>(it->second);
  }

 private:
  std::string answer_;
  TutorialKnowledge known_;
  std::map<std::string, int> keys_;
};

std::string lookName(int mark) {
  static const char* kLooks[] = {"ImageWrong", "ImageIncluded", "ImageCorrect"};
  // The mark is used directly as an index, so it has to be 0, 1 or 2.
  return kLooks[mark];
}

// Reads the whole row in one snapshot, so its five cells are compared at the same moment. A failed
// ASSERT leaves this helper only, and the calling test carries on.
void checkRow(TutorialSession& s, int rowIndex, const std::string& guess, const std::array<int, 5>& marks) {
  const json row = s.snapshot(kRows + std::to_string(rowIndex));
  const auto letters = lettersOf(guess);
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE("row " + std::to_string(rowIndex) + " cell " + std::to_string(c));
    const json* cell = childOf(row, "Cell" + std::to_string(c));
    ASSERT_NE(cell, nullptr);
    // Only live objects are in the snapshot: exactly the cell's mark look is there.
    for (const char* look : {"ImageEnter", "ImageWrong", "ImageIncluded", "ImageCorrect"}) {
      EXPECT_EQ(childOf(*cell, look) != nullptr, look == lookName(marks[c])) << look;
    }
    const json* letter = childOf(*cell, "Letter");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ((*componentOf(*letter, "Text"))["fields"]["text"], letters[c]);
  }
}

void checkKeys(TutorialSession& s, const ExpectedBoard& expected) {
  const json keyboard = s.snapshot(kCanvas + "/Keyboard");
  int checked = 0;
  for (int r = 1; r <= 3; ++r) {
    const json* row = childOf(keyboard, "Row" + std::to_string(r));
    ASSERT_NE(row, nullptr);
    for (const json& key : (*row)["children"]) {
      const json fields = (*componentOf(key, "KeyboardKey"))["fields"];
      const std::string letter = fields["KeyWOrd"];
      const auto mark = expected.key(letter);
      SCOPED_TRACE("key " + letter);
      // Status 0 stands both for a Wrong key and for a key not guessed yet. The look tells them
      // apart: "Wrong" for a mark of 0, "General" when there is no mark.
      EXPECT_EQ(fields["status"].get<int>(), mark.value_or(0));
      static const char* kKeyLooks[] = {"Wrong", "Included", "Correct"};
      const std::string look = mark ? kKeyLooks[*mark] : "General";
      for (const char* name : {"General", "Wrong", "Included", "Correct"}) {
        EXPECT_EQ(childOf(key, name) != nullptr, look == name) << name;
      }
      ++checked;
    }
  }
  // Without this count, a keyboard with missing keys would pass, since the loops compare only the
  // keys they find.
  EXPECT_EQ(checked, 32);
}

// Checks the value through the running game first and then in the file. The session is still open
// at this point, so the preference must reach the disk without waiting for the game to quit.
void checkTotPasStored(TutorialSession& s) {
  const json reply = s.ok("prefs get-int TotPas");
  EXPECT_EQ(reply.value("value", json()), 1);
  std::ifstream file(s.client().prefsDir() / "prefs.json");
  ASSERT_TRUE(file) << "no preference file";
  std::stringstream text;
  text << file.rdbuf();
  // With exceptions turned off, malformed text gives a discarded value, which the next line
  // reports together with the text itself.
  const json stored = json::parse(text.str(), nullptr, false);
  ASSERT_FALSE(stored.is_discarded()) << text.str();
  EXPECT_EQ(stored["ints"].value("TotPas", 0), 1) << text.str();
}

struct Start {
  std::string answer;
  std::vector<std::string> others;  // candidate answers other than this game's
};

// Brings a new session to the point where guessing can begin: answer drawn, panel 01 shown and
// closed again. The answer has to be read after the first frame, because it is not drawn before
// that.
Start startTutorial(TutorialSession& s) {
  s.ok("frames 1");  // the tutorial draws its answer when it starts, in the first frame
  const json handler = s.fieldsOf(kCanvas, "TotorialsHandler");
  Start start{handler["ActiveWord"], {}};
  EXPECT_EQ(lettersOf(start.answer).size(), 5u);
  EXPECT_GE(handler["AnswerWords"].size(), 150u);
  for (const json& w : handler["AnswerWords"]) {
    if (w != start.answer) start.others.push_back(w);
  }
  // Panel 01 must not open with the scene but after a delay, which the 1.1 s step then passes.
  EXPECT_FALSE(s.live(kPanels + "UI_Tutorials01"));
  s.ok("advance 1.1");
  EXPECT_TRUE(s.live(kPanels + "UI_Tutorials01"));
  s.closePanel("UI_Tutorials01");
  return start;
}

class TutorialEndToEnd : public ::testing::Test {};

TEST_F(TutorialEndToEnd, WinsOnTheFourthRow) {
  TutorialSession s(41);
  ASSERT_TRUE(s.running());
  const Start start = startTutorial(s);
  ASSERT_GE(start.others.size(), 110u);
  ExpectedBoard expected(start.answer);

  for (int g = 0; g < 3; ++g) {
    // Takes entries 0, 7 and 14. None of them can win by accident, as `others` leaves out the
    // answer.
    const std::string& guess = start.others[static_cast<std::size_t>(g) * 7];
    const auto marks = expected.evaluate(guess);
    s.guess(guess);
    expected.apply(guess, marks);
    checkRow(s, g, guess, marks);
    checkKeys(s, expected);
    // Panel 02 belongs to the first guess and panel 03 to the third, so the second opens neither.
    // Each is closed before the next guess, or it would still be live at the next check.
    EXPECT_EQ(s.live(kPanels + "UI_Tutorials02"), g == 0) << "after guess " << g + 1;
    EXPECT_EQ(s.live(kPanels + "UI_Tutorials03"), g == 2) << "after guess " << g + 1;
    if (g == 0) s.closePanel("UI_Tutorials02");
    if (g == 2) s.closePanel("UI_Tutorials03");
  }
  EXPECT_FALSE(s.live(kCanvas + "/UI_ResultWinSingleplayer"));
  // The default of true makes a reply without the "exists" field fail instead of passing as "not
  // stored".
  EXPECT_EQ(s.ok("prefs get-int TotPas").value("exists", true), false);

  s.guess(start.answer);
  expected.apply(start.answer, {2, 2, 2, 2, 2});
  checkRow(s, 3, start.answer, {2, 2, 2, 2, 2});
  checkKeys(s, expected);
  EXPECT_TRUE(s.live(kCanvas + "/UI_ResultWinSingleplayer"));
  EXPECT_FALSE(s.live(kCanvas + "/UI_ResultLoseSingleplayer"));
  s.ok("expect " + kCanvas + "/UI_ResultWinSingleplayer/Card/AnswerWord Text.text \"" + start.answer + "\"");
  // Rows counts the unsuccessful guesses, so the winning fourth guess leaves it at 3.
  s.ok("expect " + kCanvas + " TotorialsHandler.Rows 3");
  checkTotPasStored(s);
}

TEST_F(TutorialEndToEnd, LosesAtTheTenthRow) {
  TutorialSession s(7);
  ASSERT_TRUE(s.running());
  const Start start = startTutorial(s);
  // The largest index used below is 9 * 11 + 3 = 102, so 110 entries keep the whole loop in range.
  ASSERT_GE(start.others.size(), 110u);
  ExpectedBoard expected(start.answer);

  for (int g = 0; g < 10; ++g) {
    SCOPED_TRACE("guess " + std::to_string(g + 1));
    const std::string& guess = start.others[static_cast<std::size_t>(g) * 11 + 3];
    const auto marks = expected.evaluate(guess);
    s.guess(guess);
    expected.apply(guess, marks);
    checkRow(s, g, guess, marks);
    checkKeys(s, expected);
    EXPECT_EQ(s.live(kPanels + "UI_Tutorials02"), g == 0);
    EXPECT_EQ(s.live(kPanels + "UI_Tutorials03"), g == 2);
    // The lose panel may appear with the tenth guess and no sooner. Until then TotPas must not
    // exist either.
    EXPECT_EQ(s.live(kCanvas + "/UI_ResultLoseSingleplayer"), g == 9);
    if (g < 9) {
      EXPECT_EQ(s.ok("prefs get-int TotPas").value("exists", true), false);
    }
    if (g == 0) s.closePanel("UI_Tutorials02");
    if (g == 2) s.closePanel("UI_Tutorials03");
  }
  EXPECT_FALSE(s.live(kCanvas + "/UI_ResultWinSingleplayer"));
  s.ok("expect " + kCanvas + "/UI_ResultLoseSingleplayer/Card/AnswerWord Text.text \"" + start.answer + "\"");
  checkTotPasStored(s);

  // Leaving shows the cover, waits a second and goes to the loading scene.
  s.ok("tap " + kCanvas + "/UI_ResultLoseSingleplayer/Card/ContinueButton");
  EXPECT_TRUE(s.live(kCanvas + "/UI_SceneChange"));
  // 0.9 s falls short of the one-second wait, so the tutorial is still the active scene. The
  // further 0.2 s passes it, and the final wait allows for the loading itself.
  s.ok("advance 0.9");
  EXPECT_EQ(s.ok("scene").value("scene", ""), "Tutorial");
  s.ok("advance 0.2");
  s.ok("wait scene Loading 10 0.05");
}

}  // namespace
}  // namespace wordgame::testing
