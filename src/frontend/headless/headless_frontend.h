#pragma once
// The headless front end: runs the engine without a window, in one of three modes —
//   Control: commands from an input stream (stdin), one JSON reply line each on an output
//            stream (stdout); ends at "quit", when the game quits, or at end of input;
//   Script:  the same commands from a file, each reply printed; the first failed command stops
//            the run with exit status 1;
//   Run:     frames at the target frame rate until the game quits.
// Nothing but replies is written to the output stream; the log goes to stderr.
#include <iosfwd>
#include <string>

#include "engine/engine.h"

namespace wordgame {

struct HeadlessOptions {
  enum class Mode { Run, Control, Script };
  Mode mode = Mode::Run;
  std::string scriptFile;              // for Script
  ManualClock* manualClock = nullptr;  // null with a steady clock
  std::istream* input = nullptr;       // for Control; defaults to std::cin
  std::ostream* output = nullptr;      // replies; defaults to std::cout
};

class HeadlessFrontend {
 public:
  HeadlessFrontend(Engine& engine, HeadlessOptions options);
  // Runs until the mode ends; returns the process exit status.
  int run();

 private:
  int runControl();
  int runScript();
  int runFrames();

  Engine& engine_;
  HeadlessOptions options_;
};

}  // namespace wordgame
