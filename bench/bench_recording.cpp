// Recording benchmark: a 6-hour, 4-gate recording (720 half-ring files of
// full spectra, M-mode and sound) fed as fast as possible, each file written
// by the writer's path and timed; then the reload of one pair with the
// column processing run again. Works in a temporary device root, removed at
// the end. Each half-ring file is removed once timed, so the run needs disk
// for a few files only; the last pair stays for the reload.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/recording/recording_paths.h"
#include "monitor/recording/writer_thread.h"
#include "monitor/recording/fft_control.h"
#include "monitor/input/input_proc.h"
#include "monitor/intake/board_attach.h"
#include "monitor/acquisition/interrupt_thread.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/draw_state.h"
#include "monitor/startup/window_start.h"
#include "monitor/state/start_globals.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_loop.h"
#include "platform/kernel/channel.h"
#include "sim/board.h"
#include "sim/install.h"
#include "sim/scenario.h"

namespace {

DoppGate gates[4];
std::string root;

void setUpRoot() {
  if (!root.empty()) return;
  char tmpl[] = "/tmp/tcd_bench_recording_XXXXXX";
  root = mkdtemp(tmpl);
  setenv("TCD_ROOT", root.c_str(), 1);
  ::mkdir((root + "/home").c_str(), 0700);
  ::mkdir((root + "/home/ArchiveExam").c_str(), 0700);
  ::mkdir(liveBufferDir().c_str(), 0700);
  layoutColumnRings();
  for (int g = 0; g < 4; ++g) {
    gates[g] = DoppGate{};
    gates[g].probeType = 1;
    gates[g].baseline = 64;
    gates[g].freqCode = 2;
    gates[g].frequency = 2.0f;
    pCurrentDopp[g] = &gates[g];
  }
  mode_bilateral = 1;
  flag_record_full_spectre = 1;
  raw_w = 800;
}

// One half ring of columns into the rings, as the intake stores them.
void feedHalf(long n) {
  const int first = int(n % 2) * kHalfRing;
  for (int i = 0; i < kHalfRing; ++i) {
    const long c = n * kHalfRing + i;
    for (int g = 0; g < 4; ++g) {
      ColonneSpectre& raw = *tab_ech_brut[g * kRingLength + first + i];
      for (int b = 0; b < 256; ++b) raw.bins[b] = uint8_t((c * 7 + b * 3 + g) & 0x7F);
      raw.w(152) = uint16_t(c);
    }
    for (int u = 0; u < 2; ++u) tab_sound_track[u * kRingLength + first + i]->count = 64;
  }
  nb_col_env = (n + 1) * kHalfRing;
}

void BM_SixHourRecordingHalfRingFiles(benchmark::State& state) {
  setUpRoot();
  nb_buffer_file = 0;
  long n = 0;
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    feedHalf(n);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    if (saveBufferInFile(int(n)) != 1) state.SkipWithError("half-ring file not written");
    worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    if (n >= 2) std::remove(bufferFilePath(liveBufferDir(), "buffSpectre", int(n - 2)).c_str());
    ++n;
    state.ResumeTiming();
  }
  state.counters["files"] = double(n);
  state.counters["worst_file_s"] = worst;
  // Gate-columns of recording written a second.
  state.SetItemsProcessed(int64_t(n) * kHalfRing * 4);
}
BENCHMARK(BM_SixHourRecordingHalfRingFiles)->Iterations(720)->Unit(benchmark::kMillisecond);

void BM_ReloadOnePair(benchmark::State& state) {
  setUpRoot();
  // The last pair of the recording above (or a fresh one).
  if (nb_buffer_file < 2) {
    nb_buffer_file = 0;
    for (long n = 0; n < 2; ++n) {
      feedHalf(n);
      saveBufferInFile(int(n));
    }
  }
  const int pair = nb_buffer_file - 2;
  fftStarted = 0;
  for (auto _ : state)
    if (loadBufferInFile(pair) != 1) state.SkipWithError("pair not loaded");
  state.SetItemsProcessed(int64_t(state.iterations()) * kRingLength * 4);
}
BENCHMARK(BM_ReloadOnePair)->Iterations(5)->Unit(benchmark::kMillisecond);

// The whole 6-hour, 4-gate recording through the simulated board running
// faster than real time: the program's interrupt thread, writer thread and
// pulse handling of the window thread, to the length limit. Long (the
// board's hand-shake with the host sets the pace, some minutes of the
// machine per recorded hour), so it runs only when named:
// --benchmark_filter=ThroughTheBoard. Each finished file's size is checked
// and the file removed, so the run needs disk for a few files; the last pair
// and the last minute are reloaded at the end.
void BM_SixHourRecordingThroughTheBoard(benchmark::State& state) {
  constexpr long kLimit = 4320000;
  constexpr long kFile = 4L * kHalfRing * 320 + 12 + 2L * kHalfRing * 64 + 12 + 2L * kHalfRing * 516;
  long files_ok = 0, columns = 0, reloaded = 0;
  for (auto _ : state) {
    char tmpl[] = "/tmp/tcd_bench_board_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    setenv("TCD_ROOT", dir.c_str(), 1);
    setenv("TCD_HEADLESS", "1", 1);
    for (const char* d : {"/home", "/home/ArchiveExam", "/home/RestoreExam", "/home/config"})
      ::mkdir((dir + d).c_str(), 0700);
    ::mkdir(liveBufferDir().c_str(), 0700);
    PtInit(nullptr);
    std::vector<std::string> errors;
    sim::Scenario sc = sim::parseScenario(
        "seed 5\nmode step\ngate all model=steady\ngate 0 model=beats period=160 vs=120 vd=40\n", &errors);
    sc.answerLatencyUs = 50;
    sim::Devices dev = sim::installSimulatedDevices(sc);
    if (!dev.board) {
      state.SkipWithError("no board");
      return;
    }
    dev.board->setHostPacer(ringHasRoomForNextColumn);
    resetBoardAttach();
    file_mode = 1;  // a configuration preset: acquisition starts with the window
    flag_monitoring = 0;
    flag_record_full_spectre = 1;
    mode_module_Q7 = 0;
    transfertDefaultDopp();
    getModeConfig(8);
    num_config = 8;
    loadDefaultParameters(num_config);
    for (int g = 0; g < 4; ++g) pCurrentDopp[g]->power = 1;
    chid = ChannelCreate(0);
    chid_command = ChannelCreate(0);
    std::thread interrupt([] { interrupt_thread(nullptr); });
    std::thread writer([] { write_thread(nullptr); });
    waitBoardAttach(5000);
    ApInfo_t pre{ABR_PRE_REALIZE, "monitoring"};
    init4(nullptr, &pre, nullptr);
    ApInfo_t post{ABR_POST_REALIZE, "monitoring"};
    init4(nullptr, &post, nullptr);
    dev.board->waitIdle(std::chrono::milliseconds(5000));
    startRecording();
    td::answer("1");  // the end-of-monitoring alert
    dev.board->setMode(sim::RunMode::Fast);

    int checked = 0;
    auto checkFiles = [&](int upTo) {
      for (; checked < upTo; ++checked) {
        const std::string f = bufferFilePath(liveBufferDir(), "buffSpectre", checked);
        struct stat st;
        if (::stat(f.c_str(), &st) == 0 && st.st_size == kFile) ++files_ok;
        if (checked < 718) std::remove(f.c_str());
      }
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::hours(4);
    Pulse p;
    while (fftStarted == 1 && std::chrono::steady_clock::now() < end) {
      PtLeave(0);
      const bool got = platform::channelReceive(chid, p, 50);
      PtEnter(0);
      if (got) inputPulse(p.value);
      checkFiles(nb_buffer_file - 2 > 0 ? nb_buffer_file - 2 : 0);
    }
    waitWriterIdle();
    while (platform::channelTryReceive(chid, p)) inputPulse(p.value);
    waitWriterIdle();
    checkFiles(nb_buffer_file);
    columns = nb_col_env;
    if (columns == kLimit && loadBufferInFile(718) == 1 && loadBufferOrderInFile() == 1) reloaded = 1;

    stopInterruptThread();
    interrupt.join();
    stopWritingThread();
    writer.join();
    sim::uninstallSimulatedDevices();
    flag_monitoring = 0;
    std::system(("rm -rf " + dir).c_str());
  }
  state.counters["columns"] = double(columns);
  state.counters["files_ok"] = double(files_ok);  // 720 when no half was lost
  state.counters["reloaded"] = double(reloaded);
  state.SetItemsProcessed(int64_t(columns) * 4);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strstr(argv[i], "ThroughTheBoard"))
      benchmark::RegisterBenchmark("BM_SixHourRecordingThroughTheBoard", BM_SixHourRecordingThroughTheBoard)
          ->Iterations(1)
          ->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!root.empty()) std::system(("rm -rf " + root).c_str());
  return 0;
}
