// The league match screen in the window, built as the app builds it (every component
// registered, manual clock), with a recording match link on "socket" standing in for the
// server: two own rows and two rival rows are applied the way the dispatcher applies them, the
// picture is saved to match_in_progress.png, then the win panel opens and match_result.png is
// saved. The checks compare the game's own state (which look each cell and mark shows, where it
// stands) with the pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/app_context.h"
#include "engine/ui/image.h"
#include "frontend/sdl/sdl_frontend.h"
#include "game/backend/user_info.h"
#include "game/board/game_handler.h"
#include "game/board/keyboard_key.h"
#include "game/board/word_element.h"
#include "game/board/word_frame.h"
#include "game/matchscreens/canvas_multiplayer.h"
#include "game/matchscreens/ui_header_multiplayer.h"
#include "platform/clipboard.h"
#include "pixel_checks.h"
#include "support/manual_app_context.h"
#include "support/recording_match_link.h"
#include "xvfb_main.h"

namespace wordgame::sdl {
namespace {

const std::string kCanvas = "Canvas_Multiplayer";

using test::near;
using test::pixelAt;

class MatchWindowTest : public ::testing::Test {
 protected:
  virtual std::string scene() const { return "Multiplayer"; }
  void SetUp() override {
    auto created = wordgame::testing::manualAppContext(scene(), std::filesystem::path(WORDGAME_SDL_OUTPUT) / "match_prefs");
    ASSERT_TRUE(created.ok()) << created.error().message;
    context = std::move(created.value());
    Engine& e = context->engine();
    e.prefs().setString("Displayname", "سارا");

    ObjectRef manager = e.createObject("Gamemanager");
    auto& profile = manager->add<userInfo>();
    profile.Displayname = "سارا";
    profile.Gold = 740;
    profile.level = 6;
    profile.LeaguesTime = {180, 240, 300, 120};
    profile.LeaguesWinnerGold = {50, 100, 200, 20};
    profile.HintCost = {{10, 20, 30}, {20, 30, 40}, {40, 50, 60}, {5, 6, 7}};
    profile.formulaX = 100;
    profile.formulaY = 500;
    e.dontDestroyOnLoad(manager);
    ObjectRef socket = e.createObject("socket");
    link = &socket->add<testing::RecordingMatchLink>();
    link->rivalInfo = {"بهرام", 5, 2};
    link->start = e.wallClock().now() - std::chrono::seconds(47);
    link->league = scene() == "Multiplayer" ? 0 : 3;
    e.dontDestroyOnLoad(socket);

    ASSERT_TRUE(context->loadFirstScene().ok());
    SdlFrontendOptions options;
    options.windowWidth = 720;
    options.windowHeight = 1280;
    options.softwareRenderer = true;
    auto window = SdlFrontend::create(e, options);
    ASSERT_TRUE(window.ok()) << window.error().message;
    frontend = std::move(window.value());
  }
  void TearDown() override {
    frontend.reset();
    context.reset();
    std::filesystem::remove_all(std::filesystem::path(WORDGAME_SDL_OUTPUT) / "match_prefs");
  }

  Engine& engine() { return context->engine(); }
  Object* at(const std::string& path) { return engine().findPath(path, IncludeInactive::Yes).get(); }
  void step(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.02) {
      context->manualClock()->advance(0.02);
      frontend->drawFrame();
    }
  }
  GameHandler& board() { return *at("GameHandler")->get<GameHandler>(); }
  matchscreens::UI_Header_Multiplayer& header() {
    return *at(kCanvas + "/UI_Header_Multiplayer")->get<matchscreens::UI_Header_Multiplayer>();
  }
  void type(const std::vector<std::string>& letters) {
    for (const auto& letter : letters) {
      for (KeyboardKey* key : board().keys()) {
        if (key->KeyLetter == letter) engine().input().tap(key->object().ref());
      }
      step(0.04);
    }
  }
  // A row sent and evaluated: the board and the compact header, as the dispatcher applies it.
  void ownRow(const std::vector<std::string>& letters, std::array<int, 5> m) {
    type(letters);
    engine().input().tap(at(kCanvas + "/Keyboard/Controls/Submit")->ref());
    step(0.04);
    header().SetOwnRow({m[0], m[1], m[2], m[3], m[4]});
    board().SetWordsStatus({m[0], m[1], m[2], m[3], m[4]});
    step(0.04);
  }
  // Every visible look under `root` (cells and marks) is drawn in its own colour.
  int checkLooks(const RgbaImage& image, const std::string& root, std::set<std::string>& seen) {
    int checked = 0;
    for (const WordFrame* frame : at(root)->getAllInChildren<WordFrame>()) {
      const Object* look = frame->visibleLook();
      if (!look || look->name() == "ImageEnter") continue;
      const Rect r = worldRect(*look);
      const Vec2 probe{r.x + r.w * 0.25f, r.y + r.h * 0.25f};
      const CanvasMapping& m = frontend->mapping();
      const Rgba seenColour = pixelAt(image, static_cast<int>(probe.x * m.scale + m.offsetX),
                                      static_cast<int>(probe.y * m.scale + m.offsetY));
      EXPECT_TRUE(near(seenColour, toRgba(look->get<Image>()->color), 3))
          << root << " " << look->name() << " at " << probe.x << "," << probe.y;
      seen.insert(look->name());
      ++checked;
    }
    return checked;
  }

  std::unique_ptr<app::AppContext> context;
  std::unique_ptr<SdlFrontend> frontend;
  testing::RecordingMatchLink* link = nullptr;
};

// A ruled-out key and an unused one, as the window draws them, differ by at least 3:1 in both
// palettes (measured beside the letter, where only the key's look is drawn).
TEST_F(MatchWindowTest, RuledOutKeysStandApartFromUnusedKeysInBothPalettes) {
  step(1.2);
  ownRow({"س", "ل", "ا", "م", "ت"}, {2, 1, 0, 0, 2});  // م is not in the word
  step(1.0);  // the keys take their marks once the row's tiles have turned
  KeyboardKey* ruledOut = nullptr;
  KeyboardKey* unused = nullptr;
  for (KeyboardKey* key : board().keys()) {
    if (key->KeyLetter == "م") ruledOut = key;
    if (key->KeyLetter == "ق") unused = key;
  }
  ASSERT_TRUE(ruledOut && unused);
  ASSERT_TRUE(ruledOut->Button_Wrong->activeSelf());
  ASSERT_TRUE(unused->Button_General->activeSelf());
  const CanvasMapping& m = frontend->mapping();
  const auto beside = [&](const RgbaImage& image, KeyboardKey* key) {
    const Rect r = worldRect(key->object());
    return pixelAt(image, static_cast<int>((r.x + r.w * 0.1f) * m.scale + m.offsetX),
                   static_cast<int>((r.y + r.h * 0.5f) * m.scale + m.offsetY));
  };
  for (bool highContrast : {false, true}) {
    SCOPED_TRACE(highContrast ? "high contrast" : "normal");
    frontend->setHighContrast(highContrast);
    step(0.1);
    auto shot = frontend->capture();
    ASSERT_TRUE(shot.ok()) << shot.error().message;
    const Rgba out = beside(shot.value(), ruledOut), plain = beside(shot.value(), unused);
    EXPECT_GE(contrastRatio(out, plain), 3.0f) << "ruled out " << int(out.r) << "," << int(out.g) << "," << int(out.b)
                                               << " unused " << int(plain.r) << "," << int(plain.g) << "," << int(plain.b);
  }
  frontend->setHighContrast(false);
}

// The winning row's verdict and the win panel arrive in the same frame: the tree opens the
// panel at once, but the window shows it only after the row's last tile has turned.
TEST_F(MatchWindowTest, TheResultPanelAppearsAfterTheLastTileHasTurned) {
  step(1.2);
  type({"س", "ل", "ا", "م", "ت"});
  engine().input().tap(at(kCanvas + "/Keyboard/Controls/Submit")->ref());
  step(0.04);
  link->answer = "سلامت";
  link->own = {RowMarks{2, 2, 2, 2, 2}};
  header().SetOwnRow({2, 2, 2, 2, 2});
  board().SetWordsStatus({2, 2, 2, 2, 2});
  at(kCanvas)->get<matchscreens::Canvas_MultiPlayer>()->OpenUI_ResultWin();
  const std::string card = kCanvas + "/UI_ResultWin/Card";
  const Rect r = worldRect(*at(card));
  const CanvasMapping& m = frontend->mapping();
  const Rgba panel = toRgba(at(card)->get<Image>()->color);
  const auto cardCorner = [&] {
    auto shot = frontend->capture();
    EXPECT_TRUE(shot.ok());
    return pixelAt(shot.value(), static_cast<int>((r.x + 30) * m.scale + m.offsetX),
                   static_cast<int>((r.y + 30) * m.scale + m.offsetY));
  };
  step(0.3);  // tiles still turning (five, 0.1 s apart, 0.3 s each)
  EXPECT_TRUE(at(kCanvas + "/UI_ResultWin")->activeInHierarchy()) << "the tree has it open at once";
  EXPECT_FALSE(near(cardCorner(), panel, 3)) << "not drawn while the row turns";
  step(1.2);
  EXPECT_TRUE(near(cardCorner(), panel, 3)) << "drawn once the last tile has turned";
}

// The rival's profile and the shop open over the match, drawn where the tree puts them.
TEST_F(MatchWindowTest, TheRivalsProfileAndTheShopOpenOverTheMatch) {
  link->rivalInfo = MatchRival{"بهرام", 5, 2, 7, 3};
  step(1.2);
  auto* screen = at(kCanvas)->get<matchscreens::Canvas_MultiPlayer>();
  const CanvasMapping& m = frontend->mapping();
  const auto colourAt = [&](const RgbaImage& image, const Rect& r) {
    return pixelAt(image, static_cast<int>((r.x + 12) * m.scale + m.offsetX), static_cast<int>((r.y + 12) * m.scale + m.offsetY));
  };
  engine().input().tap(at(kCanvas + "/UI_Header_Multiplayer/OpenRivalStats")->ref());
  step(1.0);
  ASSERT_TRUE(frontend->savePng(std::string(WORDGAME_SDL_OUTPUT) + "/match_rival_profile.png").ok());
  auto shot = frontend->capture();
  ASSERT_TRUE(shot.ok());
  const std::string card = kCanvas + "/UI_OtherPlayerStats/Card";
  EXPECT_TRUE(near(colourAt(shot.value(), worldRect(*at(card))), toRgba(at(card)->get<Image>()->color), 3));
  EXPECT_EQ(at(card + "/PlayerName")->get<Text>()->text, "بهرام");
  screen->BackBtn();
  step(1.0);
  screen->OpenUI_Shop();
  step(1.0);
  ASSERT_TRUE(frontend->savePng(std::string(WORDGAME_SDL_OUTPUT) + "/match_shop.png").ok());
  shot = frontend->capture();
  ASSERT_TRUE(shot.ok());
  const std::string package = kCanvas + "/UI_Shop/Coins/Package0";
  EXPECT_TRUE(near(colourAt(shot.value(), worldRect(*at(package))), toRgba(at(package)->get<Image>()->color), 3));
}

TEST_F(MatchWindowTest, LeagueMatchInProgressThenTheWinPanel) {
  step(1.2);  // the entry cover goes after a second
  ownRow({"س", "ل", "ا", "م", "ت"}, {2, 1, 0, 0, 2});
  header().SetRivalRow({0, 1, 0, 0, 0});
  ownRow({"ک", "ت", "ا", "ب", "ه"}, {0, 2, 1, 0, 0});
  header().SetRivalRow({2, 2, 1, 0, 0});
  type({"ن", "ا"});
  step(1.0);

  EXPECT_EQ(link->sent, (std::vector<std::string>{"submit سلامت", "submit کتابه"}));
  const auto& min = at(kCanvas + "/UI_Header_Multiplayer/Clock/Min")->get<Text>()->text;
  const auto& sec = at(kCanvas + "/UI_Header_Multiplayer/Clock/Sec")->get<Text>()->text;
  // 47 seconds had gone when the screen opened and about three more since.
  EXPECT_EQ(min, "2");
  EXPECT_GE(std::stoi(sec), 8);
  EXPECT_LE(std::stoi(sec), 11);
  EXPECT_EQ(at(kCanvas + "/UI_Header_Multiplayer/OwnPlayerTrys")->get<Text>()->text, "2");
  EXPECT_EQ(at(kCanvas + "/UI_Header_Multiplayer/RivalPlayerName")->get<Text>()->text, "بهرام");

  const std::string png = std::string(WORDGAME_SDL_OUTPUT) + "/match_in_progress.png";
  ASSERT_TRUE(frontend->savePng(png).ok());
  auto captured = frontend->capture();
  ASSERT_TRUE(captured.ok()) << captured.error().message;
  std::set<std::string> boardMarks, ownMarks, rivalMarks;
  EXPECT_EQ(checkLooks(captured.value(), kCanvas + "/Board/WordList/Content", boardMarks), 10);
  EXPECT_EQ(checkLooks(captured.value(), kCanvas + "/UI_Header_Multiplayer/OwnList", ownMarks), 10);
  EXPECT_EQ(checkLooks(captured.value(), kCanvas + "/UI_Header_Multiplayer/RivalList", rivalMarks), 10);
  const std::set<std::string> all{"ImageCorrect", "ImageIncluded", "ImageWrong"};
  EXPECT_EQ(boardMarks, all);
  EXPECT_EQ(ownMarks, all);
  EXPECT_EQ(rivalMarks, all);

  // The win panel: answer, gold won and the experience bar after its fill.
  link->answer = "نامه";
  link->own = {RowMarks{2, 1, 0, 0, 2}, RowMarks{0, 2, 1, 0, 0}};
  link->rivals = {RowMarks{0, 1, 0, 0, 0}, RowMarks{2, 2, 1, 0, 0}};
  link->progress = {6, 6, 300, 900};  // need(6) = 1100
  at(kCanvas)->get<matchscreens::Canvas_MultiPlayer>()->OpenUI_ResultWin();
  step(1.6);
  const std::string result = std::string(WORDGAME_SDL_OUTPUT) + "/match_result.png";
  ASSERT_TRUE(frontend->savePng(result).ok());
  auto shot = frontend->capture();
  ASSERT_TRUE(shot.ok());
  const std::string card = kCanvas + "/UI_ResultWin/Card";
  EXPECT_EQ(at(card + "/AnswerWord")->get<Text>()->text, "نامه");
  EXPECT_EQ(at(card + "/RtlText_CoinNumber")->get<Text>()->text, "50");
  EXPECT_EQ(at(card + "/OwnPlayerName")->get<Text>()->text, "سارا");
  EXPECT_EQ(at(card + "/OwnTryNumber")->get<Text>()->text, "2");
  EXPECT_EQ(at(card + "/RivalLevel")->get<Text>()->text, "5");
  // The bar's fill reaches 900 / 1100 of its width: accent inside, the track beyond it.
  const Rect bar = worldRect(*at(card + "/ExperienceBar"));
  const CanvasMapping& m = frontend->mapping();
  const auto px = [&](float x) {
    return pixelAt(shot.value(), static_cast<int>(x * m.scale + m.offsetX),
                   static_cast<int>((bar.y + bar.h / 2) * m.scale + m.offsetY));
  };
  const Rgba accent = toRgba(at(card + "/ExperienceBar/Fill")->get<Image>()->color);
  const Rgba track = toRgba(at(card + "/ExperienceBar")->get<Image>()->color);
  EXPECT_TRUE(near(px(bar.x + bar.w * 0.7f), accent, 3));
  EXPECT_TRUE(near(px(bar.x + bar.w * 0.9f), track, 3));

  // Share: the desktop clipboard gets the outcome line and the two rows as squares.
  engine().input().tap(at(card + "/ShareButton")->ref());
  step(0.04);
  Clipboard* clipboard = engine().service<Clipboard>();
  ASSERT_NE(clipboard, nullptr);
  EXPECT_EQ(clipboard->text(), "واژه‌یاب — مسابقهٔ لیگ — ۲/۱۰\nبردم، با ۲ حدس\n\u200F🟩🟨⬛⬛🟩\n\u200F⬛🟩🟨⬛⬛");
}

class SoloWindowTest : public MatchWindowTest {
 protected:
  std::string scene() const override { return "Singleplayer"; }
};

TEST_F(SoloWindowTest, SoloMatchShowsThePlayersGoldLevelAndClock) {
  step(1.2);
  const std::string header = "Canvas_Singleplayer/UI_Header_Singleplayer";
  auto* solo = at(header)->get<matchscreens::UI_Header_Multiplayer>();
  type({"س", "ل", "ا", "م", "ت"});
  engine().input().tap(at("Canvas_Singleplayer/Keyboard/Controls/Submit")->ref());
  step(0.04);
  board().SetWordsStatus({2, 1, 0, 0, 2});
  solo->SetOwnRow({2, 1, 0, 0, 2});  // the solo header keeps no rows
  step(1.0);
  EXPECT_EQ(at(header + "/Coin")->get<Text>()->text, "740");
  EXPECT_EQ(at(header + "/PlayerLevel")->get<Text>()->text, "6");
  EXPECT_EQ(at(header + "/Clock/Min")->get<Text>()->text, "1");  // 120 s, 47 gone
  const std::string png = std::string(WORDGAME_SDL_OUTPUT) + "/solo_in_progress.png";
  ASSERT_TRUE(frontend->savePng(png).ok());
  auto captured = frontend->capture();
  ASSERT_TRUE(captured.ok());
  std::set<std::string> marks;
  EXPECT_EQ(checkLooks(captured.value(), "Canvas_Singleplayer/Board/WordList/Content", marks), 5);
  EXPECT_EQ(marks, (std::set<std::string>{"ImageCorrect", "ImageIncluded", "ImageWrong"}));
}

}  // namespace
}  // namespace wordgame::sdl

WORDGAME_XVFB_TEST_MAIN(720, 1280)
