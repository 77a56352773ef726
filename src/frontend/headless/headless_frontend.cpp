#include "frontend/headless/headless_frontend.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "frontend/headless/control_session.h"

namespace wordgame {
namespace {

// A free-running headless game paces itself at the target rate (60 when the game sets none).
constexpr int kDefaultFrameRate = 60;
// No command comes near this; a longer line is refused rather than buffered without bound.
constexpr size_t kMaxLineBytes = 1 << 20;

enum class LineRead { Line, TooLong, End };

// std::getline with a bound: a line longer than kMaxLineBytes is skipped up to its newline.
LineRead readLine(std::istream& in, std::string& line) {
  line.clear();
  bool tooLong = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    if (c == '\n') return tooLong ? LineRead::TooLong : LineRead::Line;
    if (line.size() < kMaxLineBytes) {
      line.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
  }
  if (tooLong) return LineRead::TooLong;
  return line.empty() ? LineRead::End : LineRead::Line;
}

const Json& tooLongReply() {
  static const Json reply = control::errorReply("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
  return reply;
}

void writeReply(std::ostream& out, const Json& reply) {
  out << control::ControlSession::replyLine(reply) << '\n';
  out.flush();
}

}  // namespace

HeadlessFrontend::HeadlessFrontend(Engine& engine, HeadlessOptions options)
    : engine_(engine), options_(std::move(options)) {
  if (options_.input == nullptr) options_.input = &std::cin;
  if (options_.output == nullptr) options_.output = &std::cout;
}

int HeadlessFrontend::run() {
  switch (options_.mode) {
    case HeadlessOptions::Mode::Control: return runControl();
    case HeadlessOptions::Mode::Script: return runScript();
    case HeadlessOptions::Mode::Run: return runFrames();
  }
  return 1;
}

int HeadlessFrontend::runControl() {
  control::ControlSession session(engine_, options_.manualClock);
  std::string line;
  for (LineRead read; !session.finished() && (read = readLine(*options_.input, line)) != LineRead::End;) {
    if (read == LineRead::TooLong) {
      writeReply(*options_.output, tooLongReply());
    } else if (auto reply = session.executeLine(line)) {
      writeReply(*options_.output, *reply);
    }
  }
  // End of input is a normal way to stop: the game still gets its quit hooks.
  if (!engine_.quitRequested()) engine_.quit();
  return 0;
}

int HeadlessFrontend::runScript() {
  std::ifstream file(options_.scriptFile);
  if (!file) {
    std::cerr << "wordgame: cannot read script " << options_.scriptFile << '\n';
    return 2;
  }
  control::ControlSession session(engine_, options_.manualClock);
  std::string line;
  int lineNumber = 0;
  for (LineRead read; !session.finished() && (read = readLine(file, line)) != LineRead::End;) {
    ++lineNumber;
    auto reply = read == LineRead::TooLong ? std::optional<Json>(tooLongReply()) : session.executeLine(line);
    if (!reply) continue;
    writeReply(*options_.output, *reply);
    if (!reply->value("ok", false)) {
      std::cerr << options_.scriptFile << ":" << lineNumber << ": " << line << ": "
                << reply->value("error", std::string("failed")) << '\n';
      if (!engine_.quitRequested()) engine_.quit();
      return 1;
    }
  }
  if (!engine_.quitRequested()) engine_.quit();
  return 0;
}

int HeadlessFrontend::runFrames() {
  using Steady = std::chrono::steady_clock;
  auto next = Steady::now();
  while (!engine_.quitRequested()) {
    int fps = engine_.targetFrameRate() > 0 ? engine_.targetFrameRate() : kDefaultFrameRate;
    auto interval = std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / fps));
    // A manual clock moves by the frame interval, so the game still sees time pass.
    if (options_.manualClock != nullptr)
      options_.manualClock->advance(std::chrono::duration<double>(interval).count());
    engine_.frame();
    next += interval;
    auto now = Steady::now();
    if (next < now) next = now;  // after a stall, do not try to catch up
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace wordgame
