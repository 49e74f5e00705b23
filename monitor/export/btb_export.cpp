#include "monitor/export/btb_export.h"

#include <memory>

#include "common/processing/beat_analysis.h"
#include "common/processing/gate_binding.h"
#include "common/processing/param_spectre.h"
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
  out.put("%s\n", "Full monitoring data for indices calculation in Beat To Beat:");
  out.put("%s\t\n", "");
  probeLines(out, *st);
  rowHeader(out);
  const int result = walkRecording([&](int p, long time) {
    for (int g = 0; g < 4; ++g) {
      if (!inUse(g)) continue;
      ColonneSpectre* const* ring = &bufferOrder[g * kRingLength];
      traitement(st->env, st->gate[g], st->settings[g], ring, kRingLength, p, 1);
      if (ring[p]->w(colw::kFwdBeatFlag) == 1) beatRow(out, g, st->gate[g].calcul, time);
    }
  });
  if (result != 0) {
    out.abandon();
    return -1;
  }
  return out.finish();
}
