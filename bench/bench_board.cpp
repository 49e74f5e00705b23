// The simulated board's cost: building one column block for four gates
// (items = columns; real time needs 200 columns/s), and one command round
// trip through the device library, the board and an interrupt handler.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "devlib/board_channel.h"
#include "devlib/board_pci.h"
#include "platform/kernel/interrupt.h"
#include "platform/kernel/timer_timeout.h"
#include "platform/pci/io.h"
#include "sim/column_block.h"
#include "sim/install.h"

namespace {

void BM_ColumnBlockFourGates(benchmark::State& state) {
  sim::SignalScenario sc;
  sc.emboli.push_back({50, 0, 20, 4});
  sim::SignalGenerator gen(sc);
  sim::CommandState cmd;
  cmd.prf = 50;
  cmd.soundTrack = 1;
  for (auto& u : cmd.units) {
    u.probeCode = 3;
    u.gates = 2;
    u.modeM = 1;
  }
  uint8_t block[sim::kLocalBlockSize];
  int64_t column = 0;
  for (auto _ : state) {
    sim::buildColumnBlock(gen, cmd, column++, std::nullopt, block);
    benchmark::DoNotOptimize(block);
  }
  state.SetItemsProcessed(state.iterations());
  // A rate counter is divided by the elapsed time: 200 columns/s, the real-time pace, would show
  // here as 800 gate-columns/s.
  state.counters["gate_columns"] = benchmark::Counter(4.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ColumnBlockFourGates);

struct sigevent event;
std::atomic<bool> stop{false};

// Returns no event unless the board's local interrupt is active, so the waiting thread is not
// woken for it. Otherwise the status byte is read once, and that same value is both published in
// status_simple and passed to readBoardAnswer before the event is returned.
const struct sigevent* handler(void*, int) {
  if (!(in32(io_config_register_PCI + REG_INTCSR) & INTCSR_LOCAL_ACTIVE)) return nullptr;
  uint8_t s = in8(io_base_8 + 4);
  status_simple = s;
  readBoardAnswer(s);
  return &event;
}

void BM_CommandRoundTrip(benchmark::State& state) {
  sim::Scenario sc;
  sc.answerLatencyUs = 0;
  sim::installSimulatedDevices(sc);
  if (init_pci_board() != 0) {
    state.SkipWithError("no board");
    return;
  }
  SIGEV_INTR_INIT(&event);
  // The library may call this function several times with growing iteration counts, so the flag
  // left true by the previous run is cleared before the thread starts.
  stop = false;
  std::atomic<bool> attached{false};
  std::thread thread([&] {
    int id = InterruptAttach(int_IRQ, handler, nullptr, 0, 0);
    attached = true;
    while (!stop) {
      // 20 ms in nanoseconds. The timeout covers only the next blocking call, so it is armed again
      // on each pass; without it a quiet board would leave the thread blocked and stop unseen.
      uint64_t ns = 20'000'000;
      TimerTimeout(CLOCK_REALTIME, _NTO_TIMEOUT_INTR, nullptr, &ns, nullptr);
      InterruptWait(0, nullptr);
    }
    InterruptDetach(id);
  });
  while (!attached) std::this_thread::yield();
  // Interrupts are enabled only once the handler is attached, so the first command's answer finds
  // it in place.
  out32(io_config_register_PCI + REG_INTCSR, INTCSR_ENABLE_ALL);
  for (auto _ : state) benchmark::DoNotOptimize(sendRecupStatus(0x00, CMD_WINDOW, 8));
  state.SetItemsProcessed(state.iterations());
  // The thread must detach its handler and end before the simulated devices are removed.
  stop = true;
  thread.join();
  sim::uninstallSimulatedDevices();
}
BENCHMARK(BM_CommandRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
