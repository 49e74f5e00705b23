#include "monitor/export/btb_export.h"

#include <cstring>
#include <memory>
#include <vector>

#include "common/processing/beat_analysis.h"
#include "common/processing/gate_binding.h"
#include "common/processing/param_spectre.h"
#include "common/processing/peaks.h"
#include "common/records/gate_records.h"
#include "common/export/export_text_file.h"
#include "monitor/export/recording_walk.h"
#include "monitor/state/rings.h"
#include "monitor/processing/monitor_processing.h"

namespace {

bool inUse(int g) { return pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }
// TO probes carry their own beat measures and the patient's values.
bool toProbe(int g) { return isTOProbe(pCurrentDopp[g]->probeType); }

// The gate states the export recomputes the indices with: copies, so the
// display keeps its own, started afresh so that every export of a recording
// gives the same file whatever was shown before.
struct ExportGates {
  ProcessingEnv env = monitorProcessing;
  GateProcessing gate[4];
  GateSettings settings[4];
  // The beat detector of a walk that loads pairs (see BeatWindow).
  StructCorrelSpectre detector[4];

  ExportGates() {
    env.fftStarted = false;
    env.recording = false;
    env.flagEmbole = 0;  // the emboli were detected already; no new events
    env.emboli = nullptr;
    env.deferredEmboli = nullptr;
    env.analog = nullptr;
    for (int g = 0; g < 4; ++g) {
      if (!inUse(g)) continue;
      gate[g] = gateProcessing[g];
      settings[g] = gateSettingsOf(*pCurrentDopp[g], g, nullptr);
      initIndices(env, gate[g]);
      initStructCorrelSpectre(detector[g]);
      // The index set as processing leaves it: the gate's probe and vessel.
      gate[g].calcul.frequency = settings[g].frequency;
      gate[g].calcul.diameter = settings[g].diameter;
      gate[g].calcul.angle = settings[g].angle;
    }
  }
};

void probeLines(ExportTextFile& out, const ExportGates& st) {
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    out.put("Fsonde%d\tangle%d\tdiametre%d\t", g, g, g);
    if (toProbe(g)) out.put("PAM%d\theight%d\tweight%d\t", g, g, g);
    out.put("\t\n");
    const CalculIndice& in = st.gate[g].calcul;
    out.put("%1.2f\t%d\t%d\t", double(in.frequency), int(in.angle), int(int8_t(in.diameter)));
    if (toProbe(g)) {
      const ParamTO& to = st.env.paramTO ? *st.env.paramTO : CurrentParamTO;
      out.put("%d\t%d\t%d\t", to.pressure, to.height, to.weight);
    }
    out.put("\t\n");
  }
}

void rowHeader(ExportTextFile& out) {
  out.put("\t\n");
  out.put("%s\t", "SFi(s)");
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    out.put("RC%d\tFSmax%d\tFDmax%d\tFSmoy%d\tFDmoy%d\t", g, g, g, g, g);
    if (toProbe(g))
      out.put("t_rise%d\tflowtime%d\tflowsigma%d\t", g, g, g);
    else
      out.put("Fmini%d\ttotalmax%d\ttotalmoy%d\t", g, g, g);
    out.put("PRF%d\t", g);
  }
  out.put("\t\n");
}

// The columns the beat measure looks back at, in recording time order. The
// walk loads the recording pair by pair and then the ring, each load into the
// same order positions and processed by a run of its own from its first
// column: a look back across a load in the order tables reads another time's
// column, and two runs flag the beats near a load at columns of their own (a
// beat may be flagged by neither, or by both). So the window keeps the
// visited columns in time order, and over such a walk the beats are found
// again by one run of the detector over the loads' envelopes. Only the
// derived words are kept: the measure reads nothing else. The window holds
// more than the longest beat (kNoBeatLimit) and the farthest systole or
// end-diastole the detector reports.
class BeatWindow {
 public:
  static constexpr int kLength = 1024;
  static_assert(kLength > kNoBeatLimit + kCorrelHistory);

  BeatWindow() : store_(size_t(4) * kLength), table_(size_t(4) * kLength) {
    for (size_t i = 0; i < table_.size(); ++i) table_[i] = &store_[i];
  }
  // Column `time` of gate g, as the walk visited it.
  static int slotOf(long time) { return int(time % kLength); }
  ColonneSpectre& put(int g, long time, const ColonneSpectre& column) {
    ColonneSpectre& c = store_[size_t(g) * kLength + slotOf(time)];
    std::memcpy(c.words, column.words, sizeof column.words);
    return c;
  }
  ColonneSpectre* const* ring(int g) const { return &table_[size_t(g) * kLength]; }

 private:
  std::vector<ColonneSpectre> store_;
  std::vector<ColonneSpectre*> table_;
};

// Cells of a gate's group: RC, four velocities, three beat measures, PRF.
constexpr int kGroupCells = 9;

// A row of gate g: its time, then its values under its own group's headings,
// the groups of the gates in use before it left empty.
void beatRow(ExportTextFile& out, int g, const CalculIndice& in, long time) {
  out.put("%1.2f\t", double(time) * 0.005);
  for (int before = 0; before < g; ++before)
    if (inUse(before))
      for (int c = 0; c < kGroupCells; ++c) out.put("\t");
  out.put("%d\t%d\t%d\t%d\t%d\t", in.period, in.sysHeight, in.edHeight, in.sysMean, in.edMean);
  if (toProbe(g))
    out.put("%d\t%d\t%d\t", in.riseTime, in.flowTime, in.flowArea);
  else
    out.put("%d\t%d\t%d\t", in.minHeight, in.sumHeights, in.sumMeans);
  out.put("%1.2f\t", double(in.resolution));
  out.put("\t\n");
}

}  // namespace

int exportDataMonitoringBTB(const char* path) {
  ExportTextFile out(path);
  if (!out.open()) return -1;
  auto st = std::make_unique<ExportGates>();
  BeatWindow window;
  const bool oneRun = walkLoadsPairs();
  out.put("%s\n", "Full monitoring data for indices calculation in Beat To Beat:");
  out.put("%s\t\n", "");
  probeLines(out, *st);
  rowHeader(out);
  const int result = walkRecording([&](int p, long time) {
    for (int g = 0; g < 4; ++g) {
      if (!inUse(g)) continue;
      ColonneSpectre& c = window.put(g, time, *bufferOrder[g * kRingLength + p]);
      if (oneRun) {
        calculPositionPics(st->detector[g], c, st->settings[g].toProbe, 1);
        // The reverse pass of the column processing clears the areas of any
        // other probe.
        if (!st->settings[g].toProbe) c.w(colw::kFlowArea) = c.w(colw::kRiseArea) = 0;
      }
      const int slot = BeatWindow::slotOf(time);
      traitement(st->env, st->gate[g], st->settings[g], window.ring(g), BeatWindow::kLength, slot, 1);
      if (c.w(colw::kFwdBeatFlag) == 1) beatRow(out, g, st->gate[g].calcul, time);
    }
  });
  if (result != 0) {
    out.abandon();
    return -1;
  }
  return out.finish();
}
