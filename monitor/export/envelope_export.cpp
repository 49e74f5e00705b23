/*
 * Writes the envelope curves of the recording as tab-separated text, one row per column the walk
 * visits. The cells of each gate are settled once, before the walk, and both the header and the
 * rows test that same choice, so headings and values stay aligned. The walk hands each row an
 * order position, which finds the columns in the rings, and a time index, which gives the seconds.
 * A failed walk abandons the file instead of finishing it.
 */
#include "monitor/export/envelope_export.h"

#include <cmath>

#include "common/processing/velocity.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_tables.h"
#include "common/export/export_text_file.h"
#include "monitor/export/recording_walk.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/rings.h"
#include "monitor/state/monitoring_state.h"

namespace {

// The cells a gate gives each row, in the order of its header.
struct GateColumns {
  bool vmax, vmaxN, vmoy, vmoyN, vdir, emboli;
};

// The null test comes first; the code below dereferences a gate's pointer only after this has
// passed.
bool inUse(int g) { return pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }

GateColumns columnsOf(int g) {
  // The curve choice of gate 0 sets the curves of every gate.
  const int curves = pCurrentDopp[0] ? pCurrentDopp[0]->courbe : 0;
  const bool fwd = CurrentParamSpectre.showForward == 1, rev = CurrentParamSpectre.showReverse == 1;
  // Bit 1 selects the maximum, bit 2 the mean and bit 4 the directional curve. With curves at 5
  // and only forward shown, the gate gets Vmax and Vdir; the directional curve ignores the forward
  // and reverse choice.
  GateColumns c{};
  c.vmax = (curves & 1) && fwd;
  c.vmaxN = (curves & 1) && rev;
  c.vmoy = (curves & 2) && fwd;
  c.vmoyN = (curves & 2) && rev;
  c.vdir = (curves & 4) != 0;
  c.emboli = flag_embole == 1 && pCurrentDopp[g]->modeEmbole == 1;
  return c;
}

void header(ExportTextFile& out, const GateColumns* cols) {
  out.put("%s\n", "Full envelop data of monitoring (cm/s):\t");
  out.put("%s\t\n", "");
  out.put("%s\t", "time(s)");
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    const GateColumns& c = cols[g];
    if (c.vmax) out.put("Vmax%d\t", g);
    if (c.vmaxN) out.put("VmaxN%d\t", g);
    if (c.vmoy) out.put("Vmoy%d\t", g);
    if (c.vmoyN) out.put("VmoyN%d\t", g);
    if (c.vdir) out.put("Vdir%d\t", g);
    if (c.emboli) out.put("EmbF%d\tEmbR%d\t", g, g);
  }
  if (flag_analog_IO == 1)
    for (int k = 0; k < 4; ++k) out.put("analog_input%d\t", k);
  out.put("\n");
}

}  // namespace

int exportDataBufferFullIO(const char* path) {
  ExportTextFile out(path);
  if (!out.open()) return -1;
  GateColumns cols[4] = {};
  for (int g = 0; g < 4; ++g)
    if (inUse(g)) cols[g] = columnsOf(g);
  header(out, cols);
  const int result = walkRecording([&](int p, long time) {
    // A column lasts 5 ms, so time 200 prints as 1.000.
    out.put("%1.3f\t", double(time) * 0.005);
    for (int g = 0; g < 4; ++g) {
      if (!inUse(g)) continue;
      const GateColumns& c = cols[g];
      const DoppGate& d = *pCurrentDopp[g];
      const ColonneSpectre& col = *bufferOrder[g * kRingLength + p];
      const int code = col.w(colw::kResolution);
      const auto v = [&](int r) { return exportVelocity(r, code, d.frequency, int8_t(d.angle)); };
      if (c.vmax) out.put("%d\t", v(col.w(colw::kFwdHeight)));
      if (c.vmaxN) out.put("%d\t", v(col.w(colw::kRevHeight)));
      if (c.vmoy) out.put("%d\t", v(col.w(colw::kFwdMean)));
      if (c.vmoyN) out.put("%d\t", v(col.w(colw::kRevMean)));
      // Read as signed, unlike the other envelopes, so a negative value keeps its sign.
      if (c.vdir) out.put("%d\t", v(col.sw(colw::kDirEnvelope)));
      // Multiplying before the integer division keeps precision: 10 gives 320 / 6 = 53, where
      // dividing first would give 32.
      if (c.emboli)
        out.put("%d\t%d\t", int(col.w(colw::kEmboliFwd)) * 32 / 6, int(col.w(colw::kEmboliRev)) * 32 / 6);
    }
    if (flag_analog_IO == 1) {
      const int16_t* in = tab_input[p]->input;
      out.put("%d\t%d\t%d\t%d\t", in[0], in[1], in[2], in[3]);
    }
    out.put("\t\n");
  });
  if (result != 0) {
    out.abandon();
    return -1;
  }
  return out.finish();
}
