// The real window at rest: the game binary is started under a private Xvfb with a scene open and
// nothing moving, and measured from /proc over 10 s. Goals: at most 1.5 % of one core, resident
// memory at most 60 MB, private memory at most 30 MB (the tutorial open). Reported beside the
// totals: what the resident memory is made of (anonymous memory: heap and stacks; fonts; an
// OpenGL driver; the other shared libraries; the game's own executable), so a regression shows
// where it comes from.
//
// Each case runs once (a benchmark iteration is the 10 s window); sound goes to SDL's dummy
// driver so the run needs no sound server.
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

#include "support/xvfb_server.h"

extern char** environ;

namespace {

constexpr double kSettleSeconds = 3.0;   // start-up, first instruction panel opened
constexpr double kMeasureSeconds = 10.0;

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

void BM_WindowAtRest(benchmark::State& state, const char* scene) {
  auto xvfb = wordgame::testing::XvfbServer::start(720, 1280);
  if (!xvfb.ok()) {
    state.SkipWithError(xvfb.error().message.c_str());
    return;
  }
  const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "wordgame_bench_idle_prefs";
  std::filesystem::remove_all(prefs);
  std::vector<std::string> args = {WORDGAME_BINARY, "--scene", scene, "--prefs-dir", prefs.string(), "--seed", "5"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, WORDGAME_BINARY, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    state.SkipWithError("the game could not be started");
    return;
  }
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  double cpuPercent = 0;
  Memory memory;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const long before = cpuTicks(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
    const long after = cpuTicks(pid);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (before < 0 || after < 0) {
      state.SkipWithError("the game ended early");
      break;
    }
    cpuPercent = 100.0 * static_cast<double>(after - before) / static_cast<double>(ticksPerSecond) / seconds;
    memory = memoryOf(pid);
  }
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  std::filesystem::remove_all(prefs);
  state.counters["cpu_pct"] = cpuPercent;
  state.counters["rss_MB"] = memory.rssMb;
  state.counters["private_MB"] = memory.privateMb;
  state.counters["anon_MB"] = memory.anonymousMb;
  state.counters["fonts_MB"] = memory.fontsMb;
  state.counters["gl_MB"] = memory.glDriverMb;
  state.counters["libs_MB"] = memory.librariesMb;
  state.counters["binary_MB"] = memory.binaryMb;
}

BENCHMARK_CAPTURE(BM_WindowAtRest, Tutorial, "Tutorial")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowAtRest, MainMenu, "MainMenu")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
