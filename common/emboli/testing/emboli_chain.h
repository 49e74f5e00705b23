// Four gates of the processing core with the emboli detector, fed column by
// column from an EmboliSignal: the live path of one column (conditioning,
// curve, forward and reverse passes, detection) for tests and benchmarks.
// Points pCurrentDopp at its own gate records (two probes, each with two
// linked gates) for its lifetime.
#pragma once
#include <utility>
#include <vector>

#include "common/emboli/emboli_detector.h"
#include "common/processing/gate_binding.h"
#include "common/processing/testing/emboli_generator.h"
#include "common/processing/traitement_spectre.h"

namespace emboli_testing {

inline float resolutionOf(int code) { return 25.0f + float(code) * 10.0f; }

struct JudgedEvent {
  uint32_t type;
  EmboleEvent event;
};

inline void collect(void* context, uint32_t type, const EmboleEvent& e) {
  static_cast<std::vector<JudgedEvent>*>(context)->push_back({type, e});
}

// Two 2 MHz probes, each with two linked gates in emboli mode, as the four
// gate records that pCurrentDopp then points at.
inline void setUpLinkedEmboliGates(DoppGate (&records)[4], int8_t baseline = 64) {
  for (int g = 0; g < 4; ++g) {
    DoppGate& d = records[g];
    d = DoppGate{};
    d.probeType = g % 2 == 0 ? 6 : 7;  // 2 MHz, first and second gate
    d.gateNumber = uint8_t(g % 2 + 1);
    d.linkable = 1;
    d.depthGated = 1;
    d.baseline = uint8_t(baseline);
    d.freqCode = 2;
    d.frequency = 2.0f;
    d.coefPtMM = 1.5f;  // the 2 MHz probe's depth step, mm
    d.gap = 6;          // 0.9 cm between the two gates
    d.resolution = 0;   // 25 Hz a bin: the flow's 50 bins are 48 cm/s, 3 columns across the gap
    d.courbe = 1;
    d.modeEmbole = 1;
    pCurrentDopp[g] = &d;
  }
}

struct EmboliChain {
  static constexpr int kGates = 4;
  static constexpr int kRing = 12000;

  ProcessingEnv env;
  ParamSpectre param{};
  GateProcessing gates[kGates];
  GateSettings settings[kGates];
  DoppGate records[kGates]{};
  DoppGate* saved[kGates];
  EmboliDetector det;
  std::vector<ColonneSpectre> store[kGates];
  std::vector<ColonneSpectre*> ring[kGates];
  std::vector<JudgedEvent> judged;
  long clock = 0;  // val_time_current

  explicit EmboliChain(int8_t baseline = 64) {
    for (int g = 0; g < kGates; ++g) saved[g] = pCurrentDopp[g];
    setUpLinkedEmboliGates(records, baseline);
    initStructParamSpectre(param);
    env.paramSpectre = &param;
    env.fftStarted = true;
    env.recording = true;
    env.flagEmbole = 1;
    env.calculResolution = resolutionOf;
    env.emboli = &det;
    initEmboliDetector(det);
    det.valTimeCurrent = &clock;
    det.sink = collect;
    det.sinkContext = &judged;
    updateEmboliRouting(env, pCurrentDopp);
    for (int g = 0; g < kGates; ++g) {
      store[g].resize(kRing);
      ring[g].resize(kRing);
      for (int i = 0; i < kRing; ++i) ring[g][i] = &store[g][i];
      initGateProcessing(gates[g], 4);
      settings[g] = gateSettingsOf(records[g], g, nullptr);
    }
  }
  ~EmboliChain() {
    for (int g = 0; g < kGates; ++g) pCurrentDopp[g] = saved[g];
  }
  EmboliChain(const EmboliChain&) = delete;
  EmboliChain& operator=(const EmboliChain&) = delete;

  // Re-reads the gate records (after a test changed them).
  void rebind() {
    updateEmboliRouting(env, pCurrentDopp);
    for (int g = 0; g < kGates; ++g) settings[g] = gateSettingsOf(records[g], g, nullptr);
  }

  // One live column of every gate; `raw` receives the raw columns when given.
  void column(EmboliSignal& signal, ColonneSpectre* raw = nullptr) {
    const int c = int(clock % kRing);
    ColonneSpectre local[kGates];
    ColonneSpectre* in = raw ? raw : local;
    for (int g = 0; g < kGates; ++g) {
      signal.column(g, in[g]);
      processGateColumn(env, gates[g], settings[g], in[g], ring[g].data(), kRing, c, nullptr);
    }
    signal.advance();
    ++env.nbPointsCorrelEmbole;
    ++clock;
  }
  void run(EmboliSignal& signal, long columns) {
    for (long i = 0; i < columns; ++i) column(signal);
  }
  // Curve value of gate g at the last column.
  int curve(int g, int word = colw::kEmboliFwd) const {
    return store[g][(clock - 1 + kRing) % kRing].w(word);
  }
};

}  // namespace emboli_testing
