// The whole chain on synthetic beats with a known truth.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/processing/testing/beat_generator.h"
#include "common/processing/traitement_spectre.h"
#include "common/processing/transfer_table.h"

namespace {

float resolution50(int) { return 50.0f; }

// One gate with its settings and ring, fed column by column. env, s and ring point into this
// object's own param, table and store, so a copy would still work on the original's data.
struct Chain {
  ProcessingEnv env;
  ParamSpectre param{};
  GateProcessing g;
  GateSettings s;
  uint8_t table[256];
  std::vector<ColonneSpectre> store;
  std::vector<ColonneSpectre*> ring;
  int column = 0;

  explicit Chain(const SyntheticFlow& f, int ringLength = 12000) : store(ringLength), ring(ringLength) {
    initStructParamSpectre(param);
    env.paramSpectre = &param;
    env.fftStarted = true;
    env.calculResolution = resolution50;
    initGateProcessing(g, 4);
    const int32_t rows[4] = {0, 9, 10, 11};  // HR, RI, PI, S/D
    setIndices(g.indices, rows, env.filter, 0);
    initIndices(env, g);
    setParamAffineSpectre(table, 16, 20);
    s.tableAffine = table;
    s.baseline = f.baseline;
    s.invert = f.invert;
    s.toProbe = f.toProbe;
    s.probeType = f.toProbe ? 11 : 1;
    for (int i = 0; i < ringLength; ++i) ring[i] = &store[i];
  }
  // The write position outlasts the call, so successive runs continue one recording; it wraps to 0
  // at the ring's end.
  void run(BeatGenerator& gen, int columns) {
    ColonneSpectre raw;
    for (int i = 0; i < columns; ++i) {
      gen.next(raw);
      processGateColumn(env, g, s, raw, ring.data(), int(ring.size()), column);
      column = (column + 1) % int(ring.size());
    }
  }
};

TEST(Chain, HeartRatesGiveTheirIndices) {
  // Tolerances: the envelope reads about 2 bins above the drawn flow (the
  // 7-bin smoothing widens its edge), which lowers RI and S/D slightly.
  for (int bpm : {40, 50, 60, 75, 90, 110, 130, 150, 180}) {
    SyntheticFlow f;
    // Columns come 12000 a minute. The division truncates (180 gives 66 columns, about 181.8 beats
    // a minute), so the rate is checked against truthOf and not against bpm. At the slowest, 300
    // columns a beat, 4000 columns still hold 13 beats.
    f.period = 12000 / bpm;
    f.seed = uint32_t(bpm);
    BeatGenerator gen(f);
    Chain c(f);
    c.run(gen, 4000);
    const FlowTruth t = BeatGenerator::truthOf(f);
    // Entries follow the rows chosen in Chain's constructor: 0 HR, 1 RI, 2 PI, 3 S/D.
    const StructIndice* e = c.g.indices.forward;
    SCOPED_TRACE(bpm);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(e[k].valid, 1) << k;
    EXPECT_NEAR(e[0].value, float(t.heartRate), 1.0f);
    EXPECT_NEAR(e[1].value, t.ri, 0.03f);
    EXPECT_NEAR(e[2].value, t.pi, 0.06f);
    // The tolerance is relative because S/D = 1 / (1 - RI) grows steeply as diastole falls, so a
    // fixed one would not suit both low and high ratios.
    EXPECT_NEAR(e[3].value, t.sd, t.sd * 0.08f);
  }
}

// The directional envelope takes the sign of the dominant side alone, while the indices of both
// sides can be valid at once, as the bidirectional case shows.
TEST(Chain, FlowDirections) {
  struct Case {
    const char* name;
    SyntheticFlow::Kind kind;
    int dirSign;  // sign of the directional envelope
    bool fwdIndices, revIndices;
  } cases[] = {
      {"forward", SyntheticFlow::Forward, +1, true, false},
      {"reverse", SyntheticFlow::Reverse, -1, false, true},
      {"bidirectional, forward dominant", SyntheticFlow::Bidirectional, +1, true, true},
  };
  for (const Case& cs : cases) {
    SyntheticFlow f;
    f.kind = cs.kind;
    f.period = 120;
    BeatGenerator gen(f);
    Chain c(f);
    c.run(gen, 3000);
    SCOPED_TRACE(cs.name);
    // column is already one past the last column written; 3000 columns in a ring of 12000 have not
    // wrapped, so column - 1 is a valid index.
    const ColonneSpectre& last = *c.ring[c.column - 1];
    EXPECT_EQ(last.sw(colw::kDirEnvelope) > 0 ? 1 : -1, cs.dirSign);
    EXPECT_EQ(c.g.indices.forward[0].valid, cs.fwdIndices ? 1 : 0);
    EXPECT_EQ(c.g.indices.reverse[0].valid, cs.revIndices ? 1 : 0);
    if (cs.revIndices) {
      // 12000 / 120 columns a beat = 100 beats a minute.
      EXPECT_NEAR(c.g.indices.reverse[0].value, 100.0f, 1.0f);
    }
  }
}

TEST(Chain, NoBeatStretchInvalidatesThenBeatsComeBack) {
  SyntheticFlow f;
  f.period = 100;
  BeatGenerator gen(f);
  Chain c(f);
  c.run(gen, 2000);
  EXPECT_EQ(c.g.indices.forward[0].valid, 1);
  gen.setFlat(true);
  // The no-beat update comes 601 columns after the last counted beat; the 19 more leave room for a
  // beat still counted just after the flow went flat.
  c.run(gen, 620);  // 3 s without a beat
  EXPECT_EQ(c.g.indices.forward[0].valid, 0);
  EXPECT_EQ(c.g.calcul.noBeat, 1);
  c.run(gen, 180);  // a beat the detector may still flag from its history only arms the measurement
  EXPECT_EQ(c.g.indices.forward[0].valid, 0);
  gen.setFlat(false);
  // The first beat back only arms the measurement and the second gives a period, so valid indices
  // need at least two of the 15 beats drawn here.
  c.run(gen, 1500);
  EXPECT_EQ(c.g.indices.forward[0].valid, 1);
  EXPECT_NEAR(c.g.indices.forward[0].value, 120.0f, 1.0f);
}

// Steps through the columns itself instead of calling run, because the beat flags and areas have
// to be read from each output column as it is produced.
TEST(Chain, TOProbeHasForwardBeatsOnlyWithAreasAndTimes) {
  SyntheticFlow f;
  f.toProbe = true;
  f.period = 150;
  f.rise = 15;
  f.decay = 50;
  BeatGenerator gen(f);
  Chain c(f);
  c.s.freqCode = 4;
  int fwdBeats = 0, revBeats = 0, withAreas = 0;
  ColonneSpectre raw;
  for (int i = 0; i < 3000; ++i) {
    gen.next(raw);
    processGateColumn(c.env, c.g, c.s, raw, c.ring.data(), int(c.ring.size()), c.column);
    const ColonneSpectre& out = *c.ring[c.column];
    fwdBeats += out.w(colw::kFwdBeatFlag);
    revBeats += out.w(colw::kRevBeatFlag);
    // The rise is only part of the flow, so its area must be above zero yet smaller than the whole
    // flow's, on the very column that carries the beat flag.
    if (out.w(colw::kFwdBeatFlag) && out.w(colw::kRiseArea) > 0 && out.w(colw::kFlowArea) > out.w(colw::kRiseArea))
      ++withAreas;
    ++c.column;
  }
  // 3000 columns at 150 a beat draw 20 beats; the bound leaves room for some missed while the
  // detection settles.
  EXPECT_GE(fwdBeats, 15);
  EXPECT_EQ(revBeats, 0);
  EXPECT_EQ(withAreas, fwdBeats);
  EXPECT_GT(c.g.result.riseTime, 0);
  EXPECT_GT(c.g.result.flowTime, c.g.result.riseTime);
  EXPECT_EQ(c.param.coefX, 2.0f);  // TO probe of frequency code 4
  EXPECT_NEAR(c.g.indices.forward[0].value, 80.0f, 1.0f);
}

// One column through the processing under different settings.
struct OneColumn {
  // Declared before c, whose constructor reads it: members are initialised in declaration order.
  SyntheticFlow f;
  ColonneSpectre raw{}, out{};
  Chain c;
  OneColumn() : f(), c(f, 16) {
    BeatGenerator gen(f);
    for (int i = 0; i < 10; ++i) gen.next(raw);  // inside the rise
    // A fill that is neither 0 nor the marker's 255 tells bins and words left alone from those
    // cleared or written.
    for (uint16_t& w : out.words) w = 0xAAAA;
    memset(out.bins, 0x55, sizeof out.bins);
  }
};

TEST(Chain, ColumnEdgeCases) {
  {
    OneColumn o;  // columns without their resolution are left exactly as stored
    o.c.env.resolMonitOK = false;
    const ColonneSpectre before = o.out;
    traitementSpectre(o.c.env, o.c.g, o.c.s, o.raw, o.out);
    EXPECT_EQ(0, memcmp(&before, &o.out, sizeof before));
  }
  {
    OneColumn o;  // rebuilt from stored results: zeros and the marker, words kept
    o.c.env.trendFlag = true;
    o.c.env.recordFullSpectre = false;
    traitementSpectre(o.c.env, o.c.g, o.c.s, o.raw, o.out);
    // The marker covers bins 128 and 129 here; with markerWidth 1, as in the next case, bin 128
    // alone stays lit.
    EXPECT_EQ(o.out.bins[128], 255);
    EXPECT_EQ(o.out.bins[129], 255);
    EXPECT_EQ(o.out.bins[127], 0);
    EXPECT_EQ(o.out.bins[200], 0);
    EXPECT_EQ(o.out.w(colw::kFwdHeight), 0xAAAA);
  }
  {
    OneColumn o;  // blank spectrum: bins cleared but for the marker, words computed
    o.c.param.noSpectrum = 1;
    o.c.env.markerWidth = 1;
    traitementSpectre(o.c.env, o.c.g, o.c.s, o.raw, o.out);
    int lit = 0;
    for (uint8_t b : o.out.bins) lit += b != 0;
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(o.out.bins[128], 255);
    EXPECT_GT(o.out.w(colw::kFwdHeight), 40);
    EXPECT_EQ(o.out.w(colw::kResolution), 5);
  }
  {
    // Inversion: a mirrored board column with the inversion flag processes
    // to the same column.
    OneColumn a, b;
    // Copied from a's flow, seed included, so that ten columns on, rawInv is the mirror of a.raw.
    // b was built from a flow without inversion, hence its flag is set by hand below.
    SyntheticFlow fi = a.f;
    fi.invert = true;
    BeatGenerator gen(fi);
    ColonneSpectre rawInv;
    for (int i = 0; i < 10; ++i) gen.next(rawInv);
    b.c.s.invert = true;
    traitementSpectre(a.c.env, a.c.g, a.c.s, a.raw, a.out);
    traitementSpectre(b.c.env, b.c.g, b.c.s, rawInv, b.out);
    // Compares whole columns: both outputs started from the same fill, so words the processing
    // leaves alone match too.
    EXPECT_EQ(0, memcmp(&a.out, &b.out, sizeof a.out));
  }
}

}  // namespace
