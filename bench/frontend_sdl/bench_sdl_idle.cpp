// The window at rest under a private Xvfb, measured from /proc over 10 s after 3 s to settle:
// CPU (% of one core), wake-ups a second (context switches of every thread of the process) and
// private memory, for
//   PlainWindow  an SDL2 window that only waits for events (this binary, run with
//                --plain-window): what the machine and SDL cost on their own, in the same run;
//   Tutorial     the game started on the tutorial: its clock runs;
//   MainMenu     the game started on the menu, nothing moving;
//   MatchClock   the league match screen with its clock running (in this process, a recording
//                match link standing in for the server);
//   AfterResult  the same with the result panel open: the clock stopped behind it.
// Goals: at most 0.5 % CPU and 10 wake-ups a second at rest; at most 1 % with only the clock
// moving, and at most 2 wake-ups per clock second plus the frames drawn ("drawn_per_s", counted
// in-process). The machine may be shared: compare with PlainWindow and report `uptime`. Beside
// the totals, what the resident memory is made of (anonymous memory: heap and stacks; fonts; an
// OpenGL driver; the other shared libraries; the game's own executable).
//
// Each case runs once per repetition (an iteration is the 10 s window; use
// --benchmark_repetitions=5 for medians); sound goes to SDL's dummy driver, so the run needs no
// sound server.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <dirent.h>

#include <atomic>
#include <cstring>

#include "app/app_context.h"
#include "frontend/sdl/sdl_frontend.h"
#include "frontend/sdl/sdl_audio_sink.h"
#include "game/backend/user_info.h"
#include "game/matchscreens/canvas_multiplayer.h"
#include "support/recording_match_link.h"
#include "support/xvfb_server.h"

extern char** environ;

namespace {

constexpr double kSettleSeconds = 3.0;   // start-up, first instruction panel opened
constexpr double kMeasureSeconds = 10.0;

// Context switches (voluntary and not) of every thread of `pid`, but `skipTid`: each one is a
// wake-up of a thread that slept or was put aside.
long contextSwitches(pid_t pid, pid_t skipTid = -1) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return -1;
  long total = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == skipTid) continue;
    std::ifstream in(tasks + "/" + entry->d_name + "/status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        total += std::stol(line.substr(line.find(':') + 1));
      }
    }
  }
  closedir(dir);
  return total;
}

// CPU ticks (user + system) of a process, from /proc/PID/stat.
long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name is in parentheses and may hold spaces: count fields after the last ')'.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

struct Memory {
  double rssMb = 0;
  double privateMb = 0;
  double anonymousMb = 0;
  double fontsMb = 0;
  double glDriverMb = 0;
  double librariesMb = 0;
  double binaryMb = 0;  // the game's own executable (its code and data pages)
};

bool isGlDriver(const std::string& path) {
  for (const char* part : {"libGL", "libEGL", "libgallium", "libLLVM", "/dri/", "swrast", "libglapi", "libvulkan"}) {
    if (path.find(part) != std::string::npos) return true;
  }
  return false;
}

// Sums /proc/PID/smaps by what each mapping holds.
Memory memoryOf(pid_t pid) {
  Memory m;
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::string line;
  std::string path;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (!first.empty() && first.back() != ':') {  // a mapping's header: address perms offset dev inode [path]
      std::string perms, offset, dev, inode;
      words >> perms >> offset >> dev >> inode;
      path.clear();
      std::getline(words >> std::ws, path);
      continue;
    }
    double kb = 0;
    words >> kb;
    const double mb = kb / 1024.0;
    if (first == "Rss:") {
      m.rssMb += mb;
      if (path.empty() || path == "[heap]" || path == "[stack]") {
        m.anonymousMb += mb;
      } else if (path.find(".ttf") != std::string::npos || path.find(".otf") != std::string::npos) {
        m.fontsMb += mb;
      } else if (isGlDriver(path)) {
        m.glDriverMb += mb;
      } else if (path == WORDGAME_BINARY) {
        m.binaryMb += mb;
      } else if (path.find(".so") != std::string::npos) {
        m.librariesMb += mb;
      }
    } else if (first == "Private_Clean:" || first == "Private_Dirty:") {
      m.privateMb += mb;
    }
  }
  return m;
}

struct Sample {
  bool ok = false;
  double cpuPercent = 0;
  double wakeupsPerSecond = 0;
  Memory memory;
};

// Waits to settle, then measures `pid` over the window; `skipTid` is the measuring thread when
// it is one of the process's own.
Sample measure(pid_t pid, pid_t skipTid = -1) {
  Sample sample;
  std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
  const long ticksBefore = cpuTicks(pid);
  const long switchesBefore = contextSwitches(pid, skipTid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
  const long ticksAfter = cpuTicks(pid);
  const long switchesAfter = contextSwitches(pid, skipTid);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (ticksBefore < 0 || ticksAfter < 0 || switchesBefore < 0 || switchesAfter < 0) return sample;
  sample.ok = true;
  sample.cpuPercent = 100.0 * static_cast<double>(ticksAfter - ticksBefore) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  sample.wakeupsPerSecond = static_cast<double>(switchesAfter - switchesBefore) / seconds;
  sample.memory = memoryOf(pid);
  return sample;
}

void report(benchmark::State& state, const Sample& sample) {
  state.counters["cpu_pct"] = sample.cpuPercent;
  state.counters["wakeups_per_s"] = sample.wakeupsPerSecond;
  state.counters["rss_MB"] = sample.memory.rssMb;
  state.counters["private_MB"] = sample.memory.privateMb;
  state.counters["anon_MB"] = sample.memory.anonymousMb;
  state.counters["fonts_MB"] = sample.memory.fontsMb;
  state.counters["gl_MB"] = sample.memory.glDriverMb;
  state.counters["libs_MB"] = sample.memory.librariesMb;
  state.counters["binary_MB"] = sample.memory.binaryMb;
}

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

pid_t spawn(const std::string& program, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return spawned == 0 ? pid : -1;
}

std::string selfPath;  // this binary, for --plain-window

// A child process: the game on a scene, or the plain window.
void BM_ProcessAtRest(benchmark::State& state, const char* scene) {
  auto xvfb = wordgame::testing::XvfbServer::start(720, 1280);
  if (!xvfb.ok()) {
    state.SkipWithError(xvfb.error().message.c_str());
    return;
  }
  const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "wordgame_bench_idle_prefs";
  std::filesystem::remove_all(prefs);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const bool plain = std::strcmp(scene, "") == 0;
  const pid_t pid = plain ? spawn(selfPath, {selfPath, "--plain-window"})
                          : spawn(WORDGAME_BINARY, {WORDGAME_BINARY, "--scene", scene, "--prefs-dir", prefs.string(), "--seed", "5"});
  if (pid < 0) {
    state.SkipWithError("the program could not be started");
    return;
  }
  Sample sample;
  for (auto _ : state) sample = measure(pid);
  stop(pid);
  std::filesystem::remove_all(prefs);
  if (!sample.ok) {
    state.SkipWithError("the program ended early");
    return;
  }
  report(state, sample);
}

// The league match screen in this process, on the steady clock, the real frame loop running:
// the clock moves (or, with `result`, the win panel stands over a stopped clock).
void BM_MatchAtRest(benchmark::State& state, bool result) {
  using namespace wordgame;
  auto xvfb = testing::XvfbServer::start(720, 1280);
  if (!xvfb.ok()) {
    state.SkipWithError(xvfb.error().message.c_str());
    return;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "wordgame_bench_idle_match_prefs";
  std::filesystem::remove_all(prefs);
  app::AppFlags flags;
  flags.scene = "Multiplayer";
  flags.prefsDir = prefs.string();
  flags.seed = 5;
  flags.seedGiven = true;
  auto created = app::AppContext::create(flags, sdl::SdlAudioSink::create(Assets()));
  if (!created.ok()) {
    state.SkipWithError(created.error().message.c_str());
    return;
  }
  auto context = std::move(created.value());
  Engine& e = context->engine();
  e.log().setStderr(false);
  ObjectRef manager = e.createObject("Gamemanager");
  auto& profile = manager->add<userInfo>();
  profile.LeaguesTime = {180, 180, 180, 180};
  profile.HintCost = {{10, 20, 30}};
  e.dontDestroyOnLoad(manager);
  ObjectRef socket = e.createObject("socket");
  auto& link = socket->add<testing::RecordingMatchLink>();
  link.start = e.wallClock().now();
  e.dontDestroyOnLoad(socket);
  if (!context->loadFirstScene().ok()) {
    state.SkipWithError("the match scene did not load");
    return;
  }
  auto window = SdlFrontend::create(e, SdlFrontendOptions{});
  if (!window.ok()) {
    state.SkipWithError(window.error().message.c_str());
    return;
  }
  if (result) {
    // Opened once the entry cover is gone, as the server's verdict would come.
    manager->get<userInfo>()->invoke(
        [&e] {
          if (ObjectRef canvas = e.findPath("Canvas_Multiplayer")) {
            canvas->get<matchscreens::Canvas_MultiPlayer>()->OpenUI_ResultWin();
          }
        },
        1.5, Clock::Real);
  }
  Sample sample;
  uint64_t drawnBefore = 0;
  uint64_t drawnAfter = 0;
  for (auto _ : state) {
    std::atomic<bool> measuring{true};
    std::thread watcher([&] {
      const pid_t self = getpid();
      const pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
      std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
      e.post([&] { drawnBefore = window.value()->stats().drawn; });
      sample = measure(self, tid);  // waits kSettleSeconds again: both windows are long enough
      e.post([&] {
        drawnAfter = window.value()->stats().drawn;
        e.quit();
      });
      measuring = false;
    });
    window.value()->run();
    watcher.join();
  }
  window.value().reset();
  context.reset();
  std::filesystem::remove_all(prefs);
  if (!sample.ok) {
    state.SkipWithError("no sample");
    return;
  }
  report(state, sample);
  state.counters["drawn_per_s"] = static_cast<double>(drawnAfter - drawnBefore) / (kSettleSeconds + kMeasureSeconds);
}

BENCHMARK_CAPTURE(BM_ProcessAtRest, PlainWindow, "")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessAtRest, Tutorial, "Tutorial")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessAtRest, MainMenu, "MainMenu")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchAtRest, MatchClock, false)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchAtRest, AfterResult, true)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The plain SDL2 window: opened, then nothing but waiting for events until it is told to end.
int plainWindow() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800, 0);
  if (!window) return 1;
  signal(SIGTERM, [](int) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  SDL_Event event;
  while (SDL_WaitEvent(&event) == 1 && event.type != SDL_QUIT) {
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--plain-window") == 0) return plainWindow();
  selfPath = std::filesystem::canonical("/proc/self/exe").string();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
