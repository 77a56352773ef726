// wordgame: the client. Reads flags and settings, builds the engine with every component type,
// loads the first scene and hands over to the front end. Started with a link while another game
// runs, it hands the link over and exits.
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/app_flags.h"
#include "app/front_end.h"
#include "platform/deep_link_socket.h"

int main(int argc, char** argv) {
  using namespace wordgame::app;
  // Numbers are written and read with "." and no grouping whatever the user's locale says. Set
  // once here, before any thread starts: setlocale is not safe to call while others run.
  std::setlocale(LC_NUMERIC, "C");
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

  // A second process opened with a link hands it to the running game and ends there.
  if (const auto& link = flags.value().deepLink) {
    if (auto socket = deepLinkSocketFor(flags.value()); !socket.empty()) {
      auto handed = wordgame::handDeepLinkOff(socket, *link);
      if (handed.ok() && handed.value()) return 0;
      if (!handed.ok()) std::cerr << "wordgame: " << handed.error().message << "; opening the link here\n";
    }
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
