// wordgame: the client. Reads flags and settings, builds the engine with every component type,
// loads the first scene and hands over to the front end.
#include <iostream>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/app_flags.h"
#include "app/front_end.h"

int main(int argc, char** argv) {
  using namespace wordgame::app;
  std::vector<std::string> args(argv + 1, argv + argc);
  auto flags = parseFlags(args);
  if (!flags.ok()) {
    std::cerr << "wordgame: " << flags.error().message << '\n';
    return 2;
  }
  if (flags.value().help) {
    std::cout << usageText();
    return 0;
  }

  auto app = AppContext::create(flags.value(), frontEndAudioSink(flags.value()));
  if (!app.ok()) {
    std::cerr << "wordgame: " << app.error().message << '\n';
    return 1;
  }
  if (auto loaded = app.value()->loadFirstScene(); !loaded.ok()) {
    std::cerr << "wordgame: cannot load scene \"" << flags.value().scene
              << "\": " << loaded.error().message << '\n';
    return 1;
  }
  return runFrontEnd(*app.value());
}
