/*
 * Writes the envelope and beat-to-beat text files from the ring columns between firstColumn and
 * buff_spectre_length. Both writers check for a vessel before opening the file and return the
 * result of finish. The envelope writer converts stored column values to velocities; the
 * beat-to-beat writer runs the columns through a separate processing state and prints its indices
 * at beat columns.
 */
#include "diag/export/text_export.h"

#include <memory>

#include "common/export/export_text_file.h"
#include "common/export/export_velocity.h"
#include "common/processing/colonne_spectre.h"
#include "common/records/probe_physics.h"
#include "diag/exam/proto_model.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"

namespace {

const ColonneSpectre& columnAt(int c) { return *reinterpret_cast<const ColonneSpectre*>(bufferOrder[c]); }

// A negative start would index before the ring, so it counts as column 0.
int firstColumn() { return num_last_colonne < 0 ? 0 : num_last_colonne; }

// The curves of a row, in the order of the title line.
struct Curves {
  bool vmax, vmaxN, vmoy, vmoyN, vdir;
};

// A courbe_aff of 3 with the reverse display off gives Vmax and Vmoy only; the bit of value 4
// gives Vdir whatever the displayed directions.
Curves curvesOf(const ParamDop& p) {
  const bool fwd = CurrentParamSpectre.showForward == 1, rev = CurrentParamSpectre.showReverse == 1;
  const int bits = p.courbe_aff;
  return {(bits & 1) && fwd, (bits & 1) && rev, (bits & 2) && fwd, (bits & 2) && rev, (bits & 4) != 0};
}

}  // namespace

int envelopeVelocity(int r, int code, int freqCode, int angle) {
  if (freqCode == 0) return 0;
  return exportVelocity(r, code, getRealProbeFrequency(freqCode), angle);
}

int exportDataBuffer(const char* path) {
  const Vessel* vessel = currentVessel();
  if (!vessel) return -1;
  const ParamDop& p = vessel->param;
  const Curves cv = curvesOf(p);
  ExportTextFile out(path);
  if (!out.open()) return -1;
  out.put("%s\n", "Valeurs courbes enveloppe sur 1mn :");
  out.put("%s\t", "time(s)");
  if (cv.vmax) out.put("Vmax%d\t", 0);
  if (cv.vmaxN) out.put("VmaxN%d\t", 0);
  if (cv.vmoy) out.put("Vmoy%d\t", 0);
  if (cv.vmoyN) out.put("VmoyN%d\t", 0);
  if (cv.vdir) out.put("Vdir%d\t", 0);
  out.put("\n");
  // A row every other column counted from the vessel's first, so that the
  // times step by 10 ms from 0.00 whatever the parity of that column.
  const int first = firstColumn();
  // From first column 3995 in a ring of 4000, the rows are columns 3995, 3997 and 3999 at 0.00,
  // 0.01 and 0.02.
  for (int c = first, row = 0; c < buff_spectre_length; c += 2, ++row) {
    const ColonneSpectre& col = columnAt(c);
    // The resolution code is taken from each column, as it can differ within the ring; probe
    // frequency and angle are the vessel's.
    const int code = col.w(colw::kResolution);
    const auto v = [&](int r) { return envelopeVelocity(r, code, p.probefrequency, p.angle); };
    out.put("%1.2f\t", row * 0.01);
    if (cv.vmax) out.put("%d\t", v(col.w(colw::kFwdHeight)));
    if (cv.vmaxN) out.put("%d\t", v(col.w(colw::kRevHeight)));
    if (cv.vmoy) out.put("%d\t", v(col.w(colw::kFwdMean)));
    if (cv.vmoyN) out.put("%d\t", v(col.w(colw::kRevMean)));
    // Read as signed: a directional value of -25 would otherwise come out as 65511.
    if (cv.vdir) out.put("%d\t", v(col.sw(colw::kDirEnvelope)));
    out.put("\t\n");
  }
  return out.finish();
}

int exportDataMonitoringBTB(const char* path) {
  if (!currentVessel()) return -1;
  ExportTextFile out(path);
  if (!out.open()) return -1;
  std::unique_ptr<GateProcessing> g = exportProcessingState();
  const CalculIndice& in = g->calcul;
  out.put("%s\n", "Full monitoring data for indices calculation in Beat To Beat:");
  out.put("%s\t\n", "");
  out.put("Fsonde\tangle\tdiametre\t");
  out.put("\t\n");
  out.put("%1.2f\t%d\t%d\t", double(in.frequency), int(in.angle), int(int8_t(in.diameter)));
  out.put("\t\n");
  out.put("\t\n");
  out.put("%s\t", "SFi(s)");
  out.put("RC\tFSmax\tFDmax\tFSmoy\tFDmoy\tFmini\ttotalmax\ttotalmoy\tPRF\t");
  out.put("\t\n");
  const int first = firstColumn();
  for (int c = first; c < buff_spectre_length; ++c) {
    // Runs on every column, since `in` refers to the running state in g; only the printing is
    // limited to beat columns.
    traitementExport(*g, bufferOrder, c, 1);
    if (columnAt(c).w(colw::kFwdBeatFlag) != 1) continue;
    // Columns are 5 ms apart, so a beat 80 columns after the first is stamped 0.40.
    out.put("%1.2f\t", double(c - first) * 0.005);
    out.put("%d\t%d\t%d\t%d\t%d\t", in.period, in.sysHeight, in.edHeight, in.sysMean, in.edMean);
    out.put("%d\t%d\t%d\t", in.minHeight, in.sumHeights, in.sumMeans);
    out.put("%1.2f\t", double(in.resolution));
    out.put("\t\n");
  }
  return out.finish();
}
