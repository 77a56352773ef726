// Makes the pictures of docs/visual-design.md: the Tutorial at its start, mid-typing, after
// three rows with the third instruction open, and the same in high contrast. Runs under its
// own Xvfb. Usage: wordgame_sdl_screenshots OUTPUT_DIR
#include <cstdio>

#include "support/xvfb_server.h"
#include "tutorial_session.h"

namespace {

using namespace wordgame;

// Prints the path even when saving failed, and passes the result back so that the caller can carry
// on with the other pictures.
bool shoot(sdl::test::TutorialSession& s, const std::string& path) {
  auto saved = s.window().savePng(path);
  if (!saved.ok()) std::fprintf(stderr, "%s\n", saved.error().message.c_str());
  std::printf("%s\n", path.c_str());
  return saved.ok();
}

// Returns null once the error is printed. Both contrast passes keep their preferences in the same
// folder under `dir`.
std::unique_ptr<sdl::test::TutorialSession> open(const std::string& dir, bool highContrast) {
  SdlFrontendOptions options;
  options.softwareRenderer = true;
  options.highContrast = highContrast;
  auto s = sdl::test::TutorialSession::open(std::filesystem::path(dir) / ".screenshot_prefs", options);
  if (!s.ok()) {
    std::fprintf(stderr, "%s\n", s.error().message.c_str());
    return nullptr;
  }
  return std::move(s.value());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  // Declared ahead of the sessions, so the display outlives each window opened on it.
  auto xvfb = wordgame::testing::XvfbServer::start(720, 1280);
  if (!xvfb.ok()) {
    std::fprintf(stderr, "%s\n", xvfb.error().message.c_str());
    return 1;
  }
  bool ok = true;
  for (bool highContrast : {false, true}) {
    auto s = open(dir, highContrast);
    if (!s) return 1;
    const std::string suffix = highContrast ? "_high_contrast" : "";
    s->step(1.4);
    // `shoot` stands left of `&&` so that it still runs after an earlier picture has failed.
    if (!highContrast) ok = shoot(*s, dir + "/tutorial_start.png") && ok;
    s->closeInstruction("01");
    const auto a = s->answer();
    const auto w = s->absentLetters();
    // The answer's first two letters swapped, then three absent ones; `w` must hold at least five
    // letters, as the next row reads `w[4]`.
    s->guess({a[1], a[0], w[0], w[1], w[2]});
    s->step(0.5);
    s->closeInstruction("02");
    s->guess({a[0], w[3], w[4], w[0], w[1]});
    // Three of five letters, leaving the row part-filled for the typing picture; the last two and
    // the submit follow it.
    s->type({w[2], a[0], a[2]});
    s->step(1.0);
    ok = shoot(*s, dir + "/tutorial_typing" + suffix + ".png") && ok;
    s->type({w[3], a[4]});
    s->tap(std::string(sdl::test::TutorialSession::kCanvas) + "/Keyboard/Controls/Submit");
    s->step(1.0);
    ok = shoot(*s, dir + "/tutorial_instruction" + suffix + ".png") && ok;
  }
  return ok ? 0 : 1;
}
