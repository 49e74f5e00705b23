// The live path as the device runs it: each program a process of its own on a
// fresh demo root, the simulated board at real time (200 column blocks a
// second), headless, or in a window with argument 1 (under Xvfb: DISPLAY set).
//  - BM_LiveMonitorFourGates: tcdmonitor on the demo's four-gate preset with
//    the monitoring started: intake, processing, emboli detection, the writer
//    of the half-ring files and the drawing of four panes.
//  - BM_LiveDiagVessel: tcddiag on the demo protocol's first vessel.
// After a second of warm-up, 20 s of columns (4000 blocks) are measured. The
// figure is the CPU of the program's own threads per second of columns
// (program_cores: 0.10 is a tenth of one core): every thread but the
// simulated board's ("sim-*") and the test driver's. The GUI thread, the
// interrupt dispatcher (it runs the program's handler, as the kernel would)
// and the board are reported on their own too. Each thread's CPU time is its
// own CPU clock, read from /proc/<pid>/task/<tid>/schedstat: the nanoseconds
// CLOCK_THREAD_CPUTIME_ID gives inside the process.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWarmUpBlocks = 200;
constexpr int kMeasuredBlocks = 4000;  // 20 s of columns
constexpr double kBlocksPerSecond = 200;

struct ThreadTime {
  std::string name;
  int64_t ns = 0;
};

std::string firstLine(const fs::path& p) {
  std::ifstream in(p);
  std::string s;
  std::getline(in, s);
  return s;
}

// Every thread of the process: its name and the CPU time it used so far.
std::map<int, ThreadTime> threadTimes(pid_t pid) {
  std::map<int, ThreadTime> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    const int tid = std::atoi(e.path().filename().c_str());
    ThreadTime t;
    t.name = firstLine(e.path() / "comm");
    t.ns = std::atoll(firstLine(e.path() / "schedstat").c_str());
    out[tid] = t;
  }
  return out;
}

// One program on a demo root of its own, driven through the test driver's socket.
class Program {
 public:
  Program(const std::string& name, const std::vector<std::string>& args, bool window) {
    char tmpl[] = "/tmp/tcd-bench-live.XXXXXX";
    if (!mkdtemp(tmpl)) return;
    dir_ = tmpl;
    const fs::path root = dir_ / "root";
    const std::string make = std::string(TCD_SOURCE_DIR) + "/scripts/make-demo-root " + root.string() + " " +
                             TCD_BINARY_DIR "/bin > " + (dir_ / "make.log").string() + " 2>&1";
    if (std::system(make.c_str()) != 0) return;
    const fs::path socket = dir_ / "driver.sock";
    pid_ = fork();
    if (pid_ == 0) {
      setenv("TCD_ROOT", root.c_str(), 1);
      setenv("TCD_BOARD_SCENARIO", (root / "board-scenario.txt").c_str(), 1);
      setenv("TCD_DRIVER", ("socket:" + socket.string()).c_str(), 1);
      unsetenv("TCD_BOARD_LOG");
      if (window) unsetenv("TCD_HEADLESS");
      else setenv("TCD_HEADLESS", "1", 1);
      if (!freopen((dir_ / "out.txt").c_str(), "w", stdout)) _exit(126);
      dup2(fileno(stdout), 2);
      const std::string program = std::string(TCD_BINARY_DIR) + "/bin/" + name;
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket.c_str());
    for (int i = 0; i < 600 && fd_ < 0; ++i) {
      int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) fd_ = fd;
      else {
        close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
  }
  ~Program() {
    if (fd_ >= 0) {
      const std::string quit = "quit 0\n";
      (void)!write(fd_, quit.data(), quit.size());
      close(fd_);
    }
    if (pid_ > 0) {
      int status = 0;
      for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  bool ok() const { return pid_ > 0 && fd_ >= 0; }
  pid_t pid() const { return pid_; }
  // One driver command and its answer ("ok ..." or the error).
  std::string driver(const std::string& cmd) {
    const std::string line = cmd + "\n";
    if (write(fd_, line.data(), line.size()) != ssize_t(line.size())) return "write failed";
    std::string reply;
    char c;
    while (read(fd_, &c, 1) == 1 && c != '\n') reply += c;
    return reply;
  }

 private:
  fs::path dir_;
  pid_t pid_ = -1;
  int fd_ = -1;
};

void measureLive(benchmark::State& state, const std::string& name, const std::vector<std::string>& args,
                 const std::string& window, const std::vector<std::string>& setUp) {
  const bool inWindow = state.range(0) == 1;
  if (inWindow && !getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under xvfb-run for the window");
    return;
  }
  for (auto _ : state) {
    Program p(name, args, inWindow);
    if (!p.ok()) {
      state.SkipWithError(("cannot start " + name).c_str());
      return;
    }
    if (p.driver("wait widget " + window + " realized 1 60000") != "ok") {
      state.SkipWithError((name + "'s window did not open").c_str());
      return;
    }
    for (const std::string& cmd : setUp) p.driver(cmd);
    p.driver("wait pulse " + std::to_string(kWarmUpBlocks) + " 60000");
    const auto before = threadTimes(p.pid());
    const auto begin = Clock::now();
    const std::string waited = p.driver("wait pulse " + std::to_string(kMeasuredBlocks) + " 600000");
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    const auto after = threadTimes(p.pid());
    if (waited.rfind("ok", 0) != 0) {
      state.SkipWithError(("columns stopped: " + waited).c_str());
      return;
    }
    int64_t program = 0, gui = 0, dispatch = 0, board = 0;
    for (const auto& [tid, t] : after) {
      const auto was = before.find(tid);
      const int64_t ns = t.ns - (was == before.end() ? 0 : was->second.ns);
      if (t.name.rfind("sim-", 0) == 0) board += ns;
      else if (t.name == "test-driver") continue;
      else {
        program += ns;
        if (tid == p.pid()) gui += ns;
        if (t.name == "irq-dispatch") dispatch += ns;
      }
    }
    state.SetIterationTime(wall);
    const double columnsSeconds = kMeasuredBlocks / kBlocksPerSecond;
    state.counters["program_cores"] = double(program) * 1e-9 / columnsSeconds;
    state.counters["gui_thread_cores"] = double(gui) * 1e-9 / columnsSeconds;
    state.counters["irq_dispatch_cores"] = double(dispatch) * 1e-9 / columnsSeconds;
    state.counters["board_cores"] = double(board) * 1e-9 / columnsSeconds;
    // Real time is 200; less means the board dropped blocks for a held-off host.
    state.counters["blocks_per_s"] = kMeasuredBlocks / wall;
  }
}

void BM_LiveMonitorFourGates(benchmark::State& state) {
  measureLive(state, "tcdmonitor", {"1", "Cardiac surgery"}, "monitoring", {"click PtButtonStartMonitoring"});
}
BENCHMARK(BM_LiveMonitorFourGates)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_LiveDiagVessel(benchmark::State& state) {
  measureLive(state, "tcddiag", {"1", "Transcranial basic"}, "doppler", {});
}
BENCHMARK(BM_LiveDiagVessel)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
